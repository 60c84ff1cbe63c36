#include "batch/pause_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/commands/stop_signals.h"

namespace kalvo {

namespace {

constexpr char kEscape = '\x1b';
/// How long the bytes after an Esc may take to arrive and still belong to
/// the same key.
constexpr int kSequenceMs = 50;

}  // namespace

bool WaitForKey(int fd) {
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  // ISIG stays: Ctrl-C is a signal, which stops the batch as it would
  // stop a program.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) return false;

  char key = 0;
  ssize_t n;
  do {
    n = ::read(fd, &key, 1);
  } while (n < 0 && errno == EINTR && stop_signals::Received() == 0);
  if (n == 1 && key == kEscape) {
    // A function key's sequence is one key: left behind, it would be the
    // next program's first keys.
    pollfd more{fd, POLLIN, 0};
    char rest[32];
    while (::poll(&more, 1, kSequenceMs) == 1 && ::read(fd, rest, sizeof rest) > 0) {
    }
  }
  ::tcsetattr(fd, TCSANOW, &saved);
  return n == 1 && stop_signals::Received() == 0;
}

}  // namespace kalvo
