// The system date and time, and the passage of time for pauses and waits.
#pragma once

#include <cstdint>

namespace kalvo {

struct DateTime {
  int year = 1980;  ///< four digits
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  /// Local date and time.
  virtual DateTime Now() = 0;
  /// Seconds since an arbitrary start, never going back.
  virtual double Seconds() = 0;
  /// Lets `seconds` pass.
  virtual void Sleep(double seconds) = 0;
};

/// Milliseconds of the machine's steady clock: the platform's own timing
/// (the end of a key sequence, the frame rate, the bell's rate limit),
/// real time whatever Clock the program was given.
std::int64_t SteadyMs();

/// The machine's clock.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  double Seconds() override;
  void Sleep(double seconds) override;
};

}  // namespace kalvo
