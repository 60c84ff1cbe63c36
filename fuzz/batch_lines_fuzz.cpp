// The lines of a batch file as kvbatch reads them: every line gets a kind,
// a program line names one of the suite's programs, and its command tail
// is part of the line as written.
#include <string>

#include "batch/batch_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  const std::string_view text = kalvo::fuzz::AsText(data, size);
  for (std::string_view line : kalvo::fuzz::SplitLines(text)) {
    kalvo::BatchLine parsed = kalvo::ParseBatchLine(line);
    if (parsed.kind == kalvo::BatchLine::Kind::kProgram) {
      Check(!parsed.program.empty(), "a program line without its program");
      Check(line.find(parsed.text) != std::string_view::npos, "a command tail not from the line");
    }
    kalvo::SuiteProgramOf(line);
  }
  return 0;
}
