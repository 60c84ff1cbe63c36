// The PC speaker on Linux: the terminal's bell.
#pragma once

#include <cstdint>

#include "platform/sound.h"

namespace kalvo {

/// Rings the bell of the terminal on `fd` for a tone or a beep, at most
/// once in kQuietMs, so a sweep of tones is one short signal. Tones do not
/// take their length: a bell has no pitch or length to give them.
class BellSound : public Sound {
 public:
  static constexpr int kQuietMs = 500;
  explicit BellSound(int fd) : fd_(fd) {}
  void Tone(double hz, double ticks) override;
  void Beep() override { Ring(); }

 private:
  void Ring();
  int fd_;
  std::int64_t last_ms_ = -kQuietMs;
};

/// No sound: for a run nobody watches (standard output is not a terminal),
/// where a bell byte would only end up in a log.
class SilentSound : public Sound {
 public:
  void Tone(double, double) override {}
  void Beep() override {}
};

}  // namespace kalvo
