#include "platform/platform.h"

#include <algorithm>

namespace kalvo {

Platform::Platform(Console& console_in, Keyboard& keyboard_in, Sound& sound_in, Clock& clock_in,
                   DosFiles& files_in, Commands& commands_in, bool watched_in)
    : console(console_in),
      keyboard(keyboard_in),
      sound(sound_in),
      clock(clock_in),
      files(files_in),
      commands(commands_in),
      watched(watched_in) {}

bool Platform::Pause(double seconds) {
  console.Present();
  const double end = clock.Seconds() + seconds;
  for (;;) {
    // Only a key typed by a person ends a pause early; answers read from a
    // pipe wait for the prompt they answer (a lock wait under a script
    // keeps its length).
    if (KeyEndsPause()) return true;
    double left = end - clock.Seconds();
    if (left <= 0) return false;
    clock.Sleep(std::min(left, 0.05));
  }
}

bool Platform::ReadingPause(double seconds) {
  if (!watched) {
    console.Present();
    return KeyEndsPause();
  }
  return Pause(seconds);
}

bool Platform::KeyEndsPause() {
  bool pending = keyboard.KeyPending();  // services the traps as well
  return pending && keyboard.typed();
}

}  // namespace kalvo
