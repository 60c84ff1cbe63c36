#include "platform/bell_sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kalvo {
namespace {

// A sweep of tones (a loop of short SOUND calls) is one bell, not twenty.
TEST(BellSoundTest, SweepOfTonesRingsOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  BellSound bell(fds[1]);
  for (int hz = 200; hz < 2200; hz += 100) bell.Tone(hz, 1);
  bell.Beep();
  close(fds[1]);
  char buffer[64];
  const ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "\a");
}

}  // namespace
}  // namespace kalvo
