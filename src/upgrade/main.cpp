#include "platform/run_main.h"
#include "upgrade/upgrade.h"

int main(int argc, char** argv) {
  // Without a terminal, every line is reported as it is ended: each step
  // clears the window, and a scripted upgrade must keep what every step
  // said, failures included.
  return kalvo::RunWithRealPlatform(
      argc, argv,
      [](kalvo::Platform& platform, const std::string&) { return kalvo::RunKlvupd3(platform); },
      kalvo::RunOptions{.stream_lines = true});
}
