#include "platform/screen/terminal_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/screen/console.h"
#include "support/terminal_model.h"

namespace kalvo {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A busy program changes the screen thousands of times; the terminal gets a
// bounded number of drawings, and the picture is complete after Present.
TEST(TerminalDisplayTest, BusyProgramIsDrawnAtABoundedRateAndCompletelyBeforeAWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[0], F_SETPIPE_SZ, 1 << 20) > 0, true);
  TerminalDisplay display(fds[1]);  // not a terminal: taken as 80 x 25
  Console console(display);
  display.Start();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000; ++i) console.PrintAt(1 + i % 25, 1, "step " + std::to_string(i));
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  console.Present();
  close(fds[1]);
  const std::string bytes = ReadAll(fds[0]);
  close(fds[0]);
  const std::size_t frames = Count(bytes, "\x1b[?25l");  // every drawing hides the cursor first
  EXPECT_LE(frames, 2 + elapsed_ms / TerminalDisplay::kMinFrameMs);
  testing::TerminalModel model(25, 80);
  model.Feed(bytes);
  EXPECT_EQ(model.Text(25, 1, 9), "step 2999");
  EXPECT_EQ(model.Text(1, 1, 9), "step 2975");
}

}  // namespace
}  // namespace kalvo
