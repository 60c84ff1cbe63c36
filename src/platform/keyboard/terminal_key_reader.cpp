#include "platform/keyboard/terminal_key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/keyboard/keys.h"
#include "platform/signals.h"

namespace kalvo {

void KeyReader::ReadSignals(std::deque<std::string>& out) {
  if (signals::TakeInterrupt()) out.push_back(keys::kCtrlC);
}

bool KeyReader::Read(std::deque<std::string>& out, int wait_ms) {
  if (signals::TakeInterrupt()) out.push_back(keys::kCtrlC);
  if (ended_) return false;
  std::int64_t now = SteadyMs();
  const bool due = decoder_.pending() && now >= decoder_.deadline();
  if (wait_ms <= 0 && !due && now - last_check_ms_ < kCheckEveryMs) return true;

  const std::size_t before = out.size();
  const std::int64_t end = now + std::max(wait_ms, 0);
  for (;;) {
    last_check_ms_ = now;
    std::int64_t timeout = end - now;
    if (decoder_.pending()) timeout = std::min(timeout, decoder_.deadline() - now);
    ReadAvailable(out, static_cast<int>(std::max<std::int64_t>(timeout, 0)));
    if (ended_) return false;
    now = SteadyMs();
    decoder_.Timeout(now, out);
    if (out.size() > before || now >= end) return true;
  }
}

void KeyReader::ReadAvailable(std::deque<std::string>& out, int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) {
    // A signal: a resize or an interrupt for the caller to look at.
    if (signals::TakeInterrupt()) out.push_back(keys::kCtrlC);
    return;
  }
  if (ready == 0) return;
  unsigned char buffer[512];
  const std::size_t before = out.size();
  for (;;) {
    const ssize_t n = read(fd_, buffer, one_key_ ? 1 : sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    const std::int64_t now = SteadyMs();
    if (n <= 0) {  // end of the pipe or file, or the terminal hung up
      decoder_.Finish(out);
      ended_ = true;
      return;
    }
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], now, out);
    // A key begun (Esc, a UTF-8 lead byte) takes the bytes that are there
    // to finish it; a finished key stops the reading.
    if (!one_key_ || out.size() > before || !decoder_.pending()) return;
    p.revents = 0;
    if (poll(&p, 1, 0) <= 0) return;
  }
}

}  // namespace kalvo
