// Keys typed on the terminal that is standard input (in raw mode).
#pragma once

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/terminal_key_reader.h"

namespace kalvo {

class TerminalKeySource : public KeySource {
 public:
  explicit TerminalKeySource(int fd) : fd_(fd), reader_(fd, KeyDecoder::Options{}) {}

  bool Read(std::deque<std::string>& out, int wait_ms) override {
    return reader_.Read(out, wait_ms);
  }
  bool typed() const override { return true; }
  /// Works on the Linux virtual console; elsewhere it does nothing.
  void ClearLockStates() override;

 private:
  int fd_;
  KeyReader reader_;
};

}  // namespace kalvo
