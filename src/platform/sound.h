// The PC speaker: tones of a frequency and a length, and the beep.
#pragma once

namespace kalvo {

/// Clock ticks of the PC timer per second; tone lengths are given in ticks.
inline constexpr double kTicksPerSecond = 18.2;

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Tone(double hz, double ticks) = 0;
  virtual void Beep() = 0;
};

}  // namespace kalvo
