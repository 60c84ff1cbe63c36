// Reads keys from a file descriptor (the terminal or a pipe) through the
// key decoder, without blocking unless asked to wait. The programs ask
// between every two steps, so a call that does not wait touches the file
// descriptor only every few milliseconds.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/keyboard/key_decoder.h"

namespace kalvo {

class KeyReader {
 public:
  /// How often a call that does not wait looks at the file descriptor.
  static constexpr int kCheckEveryMs = 5;

  /// `one_key`: the file descriptor is read a byte at a time and reading
  /// stops at the first finished key, so nothing behind it is taken out of
  /// a pipe that another program reads next.
  KeyReader(int fd, KeyDecoder::Options options, bool one_key = false)
      : fd_(fd), decoder_(options), one_key_(one_key) {}

  /// Appends the keys that have arrived; waits up to `wait_ms` for the
  /// first. A SIGINT becomes Ctrl-C. Returns false once the input ended.
  bool Read(std::deque<std::string>& out, int wait_ms);
  /// Only a SIGINT, as Ctrl-C; the file descriptor is not read.
  void ReadSignals(std::deque<std::string>& out);

 private:
  /// One look at the file descriptor, waiting up to `timeout_ms`.
  void ReadAvailable(std::deque<std::string>& out, int timeout_ms);

  int fd_;
  KeyDecoder decoder_;
  bool one_key_;
  bool ended_ = false;
  std::int64_t last_check_ms_ = -1000;
};

}  // namespace kalvo
