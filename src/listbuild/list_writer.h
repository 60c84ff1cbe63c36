// The list file, written through one large buffer so that a list of many
// megabytes costs a few large writes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace kalvo {

class ListWriter {
 public:
  /// Bytes gathered before they are handed to the file.
  static constexpr std::size_t kBufferSize = 1 << 20;

  ListWriter() = default;
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;
  ~ListWriter();

  /// Creates (or empties) the list file. Returns a DOS error number.
  int Open(DosFiles& files, std::string_view name);
  bool is_open() const { return file_ != nullptr; }

  /// Writes `text` and CR LF. When `blank_at` is a position in `text`, the
  /// character there is written as a blank. Returns the error of a write
  /// that failed now (0 otherwise); the bytes are lost then, the file stays
  /// usable.
  int Line(std::string_view text, std::size_t blank_at = std::string_view::npos) {
    const std::size_t start = buffer_.size();
    buffer_.append(text);
    if (blank_at < text.size()) buffer_[start + blank_at] = ' ';
    buffer_.append("\r\n", 2);
    return buffer_.size() >= kBufferSize ? Flush() : 0;
  }

  /// Hands the buffered bytes to the file.
  int Flush();
  /// Flushes and closes. Returns an error not reported by an earlier call.
  int Close();

 private:
  std::unique_ptr<DosFile> file_;
  std::string buffer_;
  bool error_reported_ = false;
};

}  // namespace kalvo
