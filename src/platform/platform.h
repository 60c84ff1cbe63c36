// Everything a program of the suite reaches of the machine, handed to it as
// one object.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

#include "platform/clock.h"
#include "platform/commands/commands.h"
#include "platform/dos/dos_files.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/sound.h"

namespace kalvo {

class Platform {
 public:
  Platform(Console& console, Keyboard& keyboard, Sound& sound, Clock& clock, DosFiles& files,
           Commands& commands, bool watched);

  Console& console;
  Keyboard& keyboard;
  Sound& sound;
  Clock& clock;
  DosFiles& files;
  Commands& commands;
  /// True when a person watches the screen (standard output is a terminal).
  const bool watched;
  /// When nobody watches: where a program whose screen tells little at its
  /// end writes what it did, line by line, for a cron mail (standard
  /// output, before the final screen). Null otherwise. Not owned.
  std::ostream* report = nullptr;
  /// When nobody watches: standard error, for what a run must say at once
  /// rather than after it ends (a wait for a locked file begins and ends).
  /// Null otherwise. Not owned.
  std::ostream* notices = nullptr;
  /// Keeps `line` (with its line end) as what a stop by SIGTERM or SIGHUP
  /// from now on leaves on standard error; an empty line keeps nothing.
  /// The real platform sets it; elsewhere it does nothing.
  std::function<void(std::string_view line)> set_last_words = [](std::string_view) {};

  /// Pauses `seconds` or until a key is typed; the key stays pending.
  /// Answers read from a pipe do not end a pause.
  /// Returns true when a key ended it. Used for waits that must keep their
  /// length even when nobody watches (waiting for another program).
  bool Pause(double seconds);
  /// A pause that only gives a person time to read: skipped when nobody
  /// watches.
  bool ReadingPause(double seconds);

 private:
  bool KeyEndsPause();
};

}  // namespace kalvo
