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

/// The machine's clock.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  double Seconds() override;
  void Sleep(double seconds) override;
};

/// A clock for tests: time passes only when the program sleeps or the test
/// advances it, so no test waits in real time.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(DateTime start = DateTime{2026, 12, 22, 14, 30, 0}) : start_(start) {}
  DateTime Now() override;
  double Seconds() override { return seconds_; }
  void Sleep(double seconds) override {
    if (seconds > 0) seconds_ += seconds;
  }
  void Advance(double seconds) { Sleep(seconds); }
  void SetNow(DateTime now) {
    start_ = now;
    seconds_ = 0;
  }

 private:
  DateTime start_;
  double seconds_ = 0;
};

}  // namespace kalvo
