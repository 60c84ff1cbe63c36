// The list file, written through one large buffer so that a list of many
// megabytes costs a few large writes. Runs of input lines that go into the
// list as they stand are copied as one block. The new list is written
// under a temporary name beside the old one and takes its place only once
// it is whole, so callers never download a list cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

class ListWriter {
 public:
  /// Bytes gathered before they are handed to the file.
  static constexpr std::size_t kBufferSize = 128 * 1024;
  /// Blanked characters one run of lines (see RunLine) may hold.
  static constexpr std::size_t kMaxRunBlanks = 256;

  ListWriter() = default;
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;
  /// A list neither committed nor discarded is discarded.
  ~ListWriter();

  /// The name the new list `name` is written under until it is whole.
  static std::string TemporaryName(std::string_view name);

  /// Starts a new list `name` under its temporary name. An existing list
  /// must be one this run could write (not locked by another program, not
  /// read-only), as when it was written in place. With `utf8` the list's
  /// bytes go to the file in UTF-8 (see list_utf8.h); everything given to
  /// the writer stays CP437. Returns a DOS error number.
  int Open(DosFiles& files, std::string_view name, bool utf8 = false);
  bool is_open() const { return file_ != nullptr; }

  /// Writes `text` and CR LF. When `blank_at` is a position in `text`, the
  /// character there is written as a blank. Returns the error of a write
  /// that failed now (0 otherwise); the bytes are lost then, the file stays
  /// usable.
  int Line(std::string_view text, std::size_t blank_at = std::string_view::npos) {
    const int error = run_end_ != nullptr ? EndRun() : 0;
    const std::size_t length = text.size() + 2;
    if (used_ + length > kBufferSize) {
      const int later = LineAfterFlush(text, blank_at);
      return error != 0 ? error : later;
    }
    char* at = buffer_.get() + used_;
    std::memcpy(at, text.data(), text.size());
    if (blank_at < text.size()) at[blank_at] = ' ';
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    used_ += length;
    return error;
  }
  /// Like Line without the line end: a piece of a long line, which a later
  /// Line ends.
  int Part(std::string_view text, std::size_t blank_at = std::string_view::npos);

  /// A line as it stands in the read buffer of an input file, `length`
  /// bytes with its CR LF, to go into the list unchanged but for a blank at
  /// `blank_at`. It is not copied yet: lines that follow one another in the
  /// buffer join one run, which is copied as one block by EndRun. The
  /// bytes must stay where they are until then: every other write ends the
  /// run first, and the caller ends it before the input file reads on.
  /// Returns the error of a write that failed now.
  int RunLine(const char* begin, std::size_t length,
              std::size_t blank_at = std::string_view::npos) {
    const int error = ContinueRunAt(begin, 1);
    // Stored whether or not there is a blank, and counted only when
    // there is: a branch here would guess wrong about every other line.
    blanks_[run_blanks_] = static_cast<std::uint32_t>(begin - run_begin_ + blank_at);
    run_blanks_ += blank_at != std::string_view::npos;
    run_end_ = begin + length;
    return error;
  }
  /// Like RunLine for several lines at once: `length` bytes from `begin`,
  /// each line with its CR LF, with the characters at the `blank_count`
  /// places of `blanks` (in that range, in order, at most kMaxRunBlanks)
  /// written as blanks.
  int RunLines(const char* begin, std::size_t length, const char* const* blanks,
               std::size_t blank_count) {
    const int error = ContinueRunAt(begin, blank_count);
    for (std::size_t i = 0; i < blank_count; ++i) {
      blanks_[run_blanks_++] = static_cast<std::uint32_t>(blanks[i] - run_begin_);
    }
    run_end_ = begin + length;
    return error;
  }
  /// Copies the run of lines that RunLine gathered into the list.
  int EndRun();

  /// Hands the buffered bytes, and the run of lines, to the file.
  int Flush();
  /// Flushes and closes the new list and puts it in place of the old
  /// one. When a write failed, now or before, the old list stays and
  /// the new one is deleted: `*replaced` tells which. Returns an error not
  /// reported by an earlier call.
  int Commit(bool* replaced);
  /// Drops the new list; the old one stays as it was.
  void Discard();

 private:
  /// Lines from `begin` with up to `blanks` blanks join the run when they
  /// follow it and the blanks fit; else the run is copied and a new one
  /// starts at `begin`. Returns the error of a write that failed now.
  int ContinueRunAt(const char* begin, std::size_t blanks) {
    if (begin == run_end_ && run_blanks_ + blanks <= kMaxRunBlanks) return 0;
    const int error = run_end_ != nullptr ? EndRun() : 0;
    run_begin_ = begin;
    return error;
  }
  /// Line() when the buffer has no room: flushes, then buffers the line or,
  /// when it is longer than the whole buffer, writes it at once.
  int LineAfterFlush(std::string_view text, std::size_t blank_at);
  /// Writes `text` (with `blank_at` blanked) and `line_end` to the file at
  /// once, after what is buffered.
  int WriteDirect(std::string_view text, std::size_t blank_at, std::string_view line_end);
  /// Hands the buffer to the file.
  int WriteBuffer();
  /// Hands list bytes to the file, in UTF-8 for a UTF-8 list. Returns the
  /// first error.
  int Send(std::string_view bytes);

  DosFiles* files_ = nullptr;
  std::string name_;
  std::unique_ptr<DosFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  /// A UTF-8 list: the UTF-8 form of up to a buffer of list bytes.
  bool utf8_ = false;
  std::unique_ptr<char[]> utf8_buffer_;
  bool error_reported_ = false;
  /// The run of input lines not copied yet (see RunLine), and the blanks
  /// in it, as offsets from its start.
  const char* run_begin_ = nullptr;
  const char* run_end_ = nullptr;
  std::size_t run_blanks_ = 0;
  std::uint32_t blanks_[kMaxRunBlanks];
};

}  // namespace kalvo
