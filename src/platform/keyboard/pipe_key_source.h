// Keys from standard input when it is not a terminal (a pipe or a file):
// its bytes are the keystrokes, answers given in order, so flushing the
// keyboard keeps them, and the input can end.
#pragma once

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/terminal_key_reader.h"

namespace kalvo {

class PipeKeySource : public KeySource {
 public:
  explicit PipeKeySource(int fd) : reader_(fd, KeyDecoder::PipeOptions()) {}

  bool Read(std::deque<std::string>& out, int wait_ms) override {
    return reader_.Read(out, wait_ms);
  }
  bool typed() const override { return false; }

 private:
  KeyReader reader_;
};

}  // namespace kalvo
