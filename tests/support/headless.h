// The platform for tests: the screen grid on no display, keys from a
// script, a virtual clock, recorded sounds, and files in a folder of the
// test's choosing.
#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kalvo {

/// Shows nothing; tests read the grid instead.
class NullDisplay : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Present(const Screen&) override {}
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

/// Keys from a test script. A key can be held back until the virtual clock
/// reaches a time, or until the keyboard has been serviced a number of
/// times (a step count, to press a key in the middle of a long loop).
class ScriptedKeySource : public KeySource {
 public:
  explicit ScriptedKeySource(Clock& clock) : clock_(clock) {}

  /// Adds keys that are available at once, one key per byte except for
  /// extended keys given as "\0" + scan.
  void Type(const std::string& keys);
  /// Adds one key (a character or an extended key).
  void Press(const std::string& key, double at_seconds = 0, long after_reads = 0);
  /// When true (the default), the script ends after its last key and a
  /// wait for one more key throws InputEnded.
  void SetEndsWhenEmpty(bool ends) { ends_ = ends; }
  /// Whether keys count as typed by a person (flushable) or piped.
  void SetTyped(bool typed) { typed_ = typed; }

  bool Read(std::deque<std::string>& out, int wait_ms) override;
  bool typed() const override { return typed_; }
  void ClearLockStates() override { ++lock_clears; }

  long reads = 0;       ///< how often the keyboard asked for keys
  int lock_clears = 0;  ///< how often the lock states were switched off

 private:
  struct Scripted {
    std::string key;
    double at = 0;
    long after_reads = 0;
  };
  Clock& clock_;
  std::deque<Scripted> script_;
  bool ends_ = true;
  bool typed_ = true;
};

/// A whole headless platform. Files live in `host_cwd`.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(std::string host_cwd, bool watched = true);
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform& platform() { return platform_; }
  const Screen& screen() const { return console.screen(); }

  /// The screen as text, one line per row, trailing blanks removed.
  std::string ScreenText() const;

  NullDisplay display;
  VirtualClock clock;
  ScriptedKeySource keys;
  Keyboard keyboard;
  Console console;
  RecordingSound sound;
  DosFiles files;
  Commands commands;

 private:
  Platform platform_;
};

/// The screen as text, one line per row (CP437 bytes), trailing blanks
/// removed.
std::string ScreenToText(const Screen& screen);

}  // namespace kalvo
