#include "upgrade/converted_copy.h"

namespace kalvo {

int WriteRestConverted(DosFile& in, DosFile& out, std::string (*convert)(std::string_view)) {
  std::string line;
  for (;;) {
    int error = in.ReadLine(&line);
    if (error == dos::kInputPastEnd) break;
    if (error != dos::kOk) return error;
    if ((error = out.WriteLine(convert(line)))) return error;
  }
  if (int error = out.Commit()) return error;
  return out.Close();
}

}  // namespace kalvo
