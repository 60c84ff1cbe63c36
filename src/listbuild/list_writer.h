// The list file, written through one large buffer so that a list of many
// megabytes costs a few large writes. The new list is written under a
// temporary name beside the old one and takes its place only once it is
// whole, so callers never download a list cut short.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

class ListWriter {
 public:
  /// Bytes gathered before they are handed to the file.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  ListWriter() = default;
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;
  /// A list neither committed nor discarded is discarded.
  ~ListWriter();

  /// The name the new list `name` is written under until it is whole.
  static std::string TemporaryName(std::string_view name);

  /// Starts a new list `name` under its temporary name. An existing list
  /// must be one this run could write (not locked by another program, not
  /// read-only), as when it was written in place. Returns a DOS error
  /// number.
  int Open(DosFiles& files, std::string_view name);
  bool is_open() const { return file_ != nullptr; }

  /// Writes `text` and CR LF. When `blank_at` is a position in `text`, the
  /// character there is written as a blank. Returns the error of a write
  /// that failed now (0 otherwise); the bytes are lost then, the file stays
  /// usable.
  int Line(std::string_view text, std::size_t blank_at = std::string_view::npos) {
    const std::size_t length = text.size() + 2;
    if (used_ + length > kBufferSize) return LineAfterFlush(text, blank_at);
    char* at = buffer_.get() + used_;
    std::memcpy(at, text.data(), text.size());
    if (blank_at < text.size()) at[blank_at] = ' ';
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    used_ += length;
    return 0;
  }
  /// Like Line without the line end: a piece of a long line, which a later
  /// Line ends.
  int Part(std::string_view text, std::size_t blank_at = std::string_view::npos);

  /// Hands the buffered bytes to the file.
  int Flush();
  /// Flushes, syncs and closes the new list and puts it in place of the
  /// old one. When a write failed, now or before, the old list stays and
  /// the new one is deleted: `*replaced` tells which. Returns an error not
  /// reported by an earlier call.
  int Commit(bool* replaced);
  /// Drops the new list; the old one stays as it was.
  void Discard();

 private:
  /// Line() when the buffer has no room: flushes, then buffers the line or,
  /// when it is longer than the whole buffer, writes it at once.
  int LineAfterFlush(std::string_view text, std::size_t blank_at);
  /// Writes `text` (with `blank_at` blanked) and `line_end` to the file at
  /// once, after what is buffered.
  int WriteDirect(std::string_view text, std::size_t blank_at, std::string_view line_end);

  DosFiles* files_ = nullptr;
  std::string name_;
  std::unique_ptr<DosFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool error_reported_ = false;
};

}  // namespace kalvo
