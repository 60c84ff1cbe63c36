/*
 * Copies text line by line through a converter; running out of input is the normal end, while
 * other errors stop the copy and go back to the caller.
 */
#include "upgrade/converted_copy.h"

namespace kalvo {

int ReadWholeLine(DosFile& in, std::string* line) {
  std::string_view piece;
  bool more = false;
  if (int error = in.ReadLinePiece(&piece, &more)) return error;
  line->assign(piece);
  while (more) {
    if (int error = in.ReadLinePiece(&piece, &more)) return error;
    // Tested before the append, so a line of exactly the limit still passes.
    if (line->size() + piece.size() > kLongestConvertedLine) return dos::kOutOfMemory;
    line->append(piece);
  }
  return dos::kOk;
}

int ReadRestConverted(DosFile& in) {
  std::string line;
  for (;;) {
    const int error = ReadWholeLine(in, &line);
    if (error == dos::kInputPastEnd) return dos::kOk;
    if (error != dos::kOk) return error;
  }
}

int WriteRestConverted(DosFile& in, DosFile& out, std::string (*convert)(std::string_view)) {
  std::string line;
  for (;;) {
    int error = ReadWholeLine(in, &line);
    if (error == dos::kInputPastEnd) break;
    if (error != dos::kOk) return error;
    if ((error = out.WriteLine(convert(line)))) return error;
  }
  // Both results count: the callers rename the work file only after kOk.
  if (int error = out.Commit()) return error;
  return out.Close();
}

}  // namespace kalvo
