// Copying the rest of a text file line by line: the lines that end in
// CR LF already go out in blocks, the others one at a time, so a DIR file
// of a hundred thousand lines costs a few block copies.
#include <cstring>

#include "platform/dos/dos_files.h"

namespace kalvo {
namespace {

// The end of the lines from `p` on that end in CR LF, up to `end`: just
// after the last LF of them, or `p` when the first line does not end so
// before `end` (a lone CR or LF, a line that runs on).
const char* EndOfCrLfLines(const char* p, const char* end) {
  const char* block_end = p;
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
    const char* stop = cr == nullptr ? end : cr;
    if (std::memchr(p, '\n', stop - p) != nullptr) break;  // a lone LF first
    if (cr == nullptr || cr + 1 >= end || cr[1] != '\n') break;
    p = cr + 2;
    block_end = p;
  }
  return block_end;
}

}  // namespace

int DosFile::CopyLinesTo(DosFile& out) {
  for (;;) {
    files_.Service();
    // Only where the quick readers may take whole lines: not inside a line.
    if (!mid_line_ && !skip_rest_ && quick_end_ > pos_) {
      const char* data = buffer_.data();
      const char* block_end = EndOfCrLfLines(data + pos_, data + quick_end_);
      if (block_end != data + pos_) {
        const std::size_t length = static_cast<std::size_t>(block_end - (data + pos_));
        if (int err = out.Write(std::string_view(data + pos_, length))) return err;
        pos_ += length;
        continue;
      }
    }
    // One line, in pieces when it is long.
    std::string_view piece;
    bool more = false;
    int err = ReadLinePiece(&piece, &more);
    if (err == dos::kInputPastEnd) return dos::kOk;
    if (err != dos::kOk) return err;
    while (more) {
      if ((err = out.Write(piece)) != dos::kOk) return err;
      if ((err = ReadLinePiece(&piece, &more)) != dos::kOk) return err;
    }
    if ((err = out.WriteLine(piece)) != dos::kOk) return err;
  }
}

}  // namespace kalvo
