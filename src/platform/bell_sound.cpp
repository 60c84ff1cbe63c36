/*
 * Turns tones and beeps into one rate-limited bell byte.
 */
#include "platform/bell_sound.h"

#include <unistd.h>

#include "platform/clock.h"

namespace kalvo {

void BellSound::Tone(double hz, double ticks) {
  if (hz > 0 && ticks > 0) Ring();
}

void BellSound::Ring() {
  const std::int64_t now = SteadyMs();
  if (now - last_ms_ < kQuietMs) return;
  // Dropped rings leave this unchanged, so a long sweep rings again.
  last_ms_ = now;
  ssize_t ignored = write(fd_, "\a", 1);
  (void)ignored;
}

}  // namespace kalvo
