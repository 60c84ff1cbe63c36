// Text lines of a file read in large blocks: the DIR file scan looks at
// every line of files that may be hundreds of megabytes, so it takes them
// from blocks of 64 KB instead of asking the file layer line by line. One
// object serves file after file, so its buffers are allocated only once.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace kalvo {

class LineChunks {
 public:
  /// Starts on a file, from its current position.
  void Start(DosFile& file);

  /// The next line without its end, valid until the next call. Lines end
  /// as the file layer ends them: CR LF, a lone CR, a lone LF, or the end
  /// of the file; a Ctrl-Z that is the last byte of the file is not text.
  /// Returns 0, dos::kInputPastEnd when no line is left, or a read error.
  int Next(std::string_view* line);

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  DosFile* file_ = nullptr;
  std::string block_;
  std::size_t pos_ = 0;
  /// The start of a line that runs on into the next block.
  std::string carry_;
  bool carry_returned_ = false;
  /// The carried line ended in a CR that was the last byte of a block.
  bool carry_ends_in_cr_ = false;
  bool eof_ = false;
};

}  // namespace kalvo
