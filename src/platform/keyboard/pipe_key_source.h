// Keys from standard input when it is not a terminal (a pipe or a file):
// its bytes are the keystrokes, answers given in order, so flushing the
// keyboard keeps them, and the input can end. They are read one key at a
// time when the program asks for one, so a script can answer this program
// and, in the same pipe, the program it starts or the one after it.
#pragma once

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/terminal_key_reader.h"

namespace kalvo {

class PipeKeySource : public KeySource {
 public:
  explicit PipeKeySource(int fd) : reader_(fd, KeyDecoder::PipeOptions(), true) {}

  bool Read(std::deque<std::string>& out, int wait_ms) override {
    return reader_.Read(out, wait_ms);
  }
  bool typed() const override { return false; }
  bool on_demand() const override { return true; }
  void ReadSignals(std::deque<std::string>& out) override { reader_.ReadSignals(out); }

 private:
  KeyReader reader_;
};

}  // namespace kalvo
