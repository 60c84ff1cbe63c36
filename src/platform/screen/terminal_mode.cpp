#include "platform/screen/terminal_mode.h"

#include <unistd.h>

namespace kalvo {

bool TerminalMode::EnterRaw(int fd) {
  if (tcgetattr(fd, &saved_) != 0) return false;
  raw_mode_ = saved_;
  // Keys one by one, unseen, with Ctrl-C, Ctrl-S and Ctrl-Z as keys; CR
  // stays CR (Enter). Output processing stays on.
  raw_mode_.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_mode_.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_mode_.c_cc[VMIN] = 1;
  raw_mode_.c_cc[VTIME] = 0;
  fd_ = fd;
  Reenter();
  return true;
}

void TerminalMode::Reenter() {
  if (fd_ < 0 || raw_) return;
  tcsetattr(fd_, TCSANOW, &raw_mode_);
  raw_ = true;
}

void TerminalMode::Restore() {
  if (fd_ < 0 || !raw_) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  raw_ = false;
}

}  // namespace kalvo
