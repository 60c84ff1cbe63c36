// The PC speaker: tones of a frequency and a length, and the beep.
#pragma once

#include <vector>

namespace kalvo {

/// Clock ticks of the PC timer per second; tone lengths are given in ticks.
inline constexpr double kTicksPerSecond = 18.2;

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Tone(double hz, double ticks) = 0;
  virtual void Beep() = 0;
};

/// What a program sounded, for tests.
struct SoundEvent {
  double hz = 0;     ///< 0 for a beep
  double ticks = 0;  ///< 0 for a beep
  bool beep = false;
  bool operator==(const SoundEvent&) const = default;
};

class RecordingSound : public Sound {
 public:
  void Tone(double hz, double ticks) override { events.push_back({hz, ticks, false}); }
  void Beep() override { events.push_back({0, 0, true}); }
  std::vector<SoundEvent> events;
};

}  // namespace kalvo
