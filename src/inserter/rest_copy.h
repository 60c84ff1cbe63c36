// The copy of a DIR file's lines below its first file entry: most of the
// bytes of a rewrite. Lines that end in CR LF go out as they stand, found
// by whole blocks of 64 bytes at a time, the others one by one, each with
// CR LF, as DosFile::CopyLinesTo gives them.
#pragma once

#include "platform/dos/dos_files.h"

namespace kalvo {

/// The end of the run of lines from `p` on (the start of a line) that each
/// end in CR LF, looked for in whole 64-byte blocks below `limit`: just
/// after the last LF of the run, or `p` when the run is empty in those
/// blocks. A lone CR or LF ends the run before its line.
const char* EndOfCrLfRun(const char* p, const char* limit, TrapService* traps);

/// Copies every line left in `in` to `out`, each with CR LF (a long line
/// whole, a Ctrl-Z that is the last byte of the file left out). Returns
/// the first error of either file; the end of `in` is not an error.
int CopyRestOfLines(DosFile& in, DosFile& out);

}  // namespace kalvo
