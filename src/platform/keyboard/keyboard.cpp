#include "platform/keyboard/keyboard.h"

#include <algorithm>

#include "platform/keyboard/keys.h"

namespace kalvo {

namespace keys {
std::string Alt(char letter) {
  // Scan codes of the letter keys, row by row of the PC keyboard.
  static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int kFirst[] = {16, 30, 44};
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; kRows[r][i] != 0; ++i) {
      if (kRows[r][i] == upper) return Extended(kFirst[r] + i);
    }
  }
  return "";
}
}  // namespace keys

void Keyboard::Pull(int wait_ms, bool key_wanted) {
  if (source_.on_demand() && !(key_wanted && queue_.empty())) {
    source_.ReadSignals(queue_);
    return;
  }
  ended_ = !source_.Read(queue_, wait_ms);
}

void Keyboard::RunTraps() {
  if (in_trap_) return;
  // Keys already found untrapped stay ordinary keys: only new ones are
  // looked at.
  passed_ = std::min(passed_, queue_.size());
  for (auto it = queue_.begin() + static_cast<std::ptrdiff_t>(passed_); it != queue_.end();) {
    auto trap = traps_.find(*it);
    const bool has_trap = trap != traps_.end() && trap->second.handler;
    const bool trapped = has_trap && trap->second.enabled;
    // Ctrl-C ends the program unless a trap claims it; a trap that is
    // switched off (a step that must not be cut short) delivers it as a key.
    if (!has_trap && *it == keys::kCtrlC) {
      queue_.erase(it);
      throw Interrupted();
    }
    if (!trapped) {
      ++it;
      ++passed_;
      continue;
    }
    it = queue_.erase(it);
    Handler handler = trap->second.handler;  // the handler may change the traps
    in_trap_ = true;
    try {
      handler();
    } catch (...) {
      in_trap_ = false;
      throw;
    }
    in_trap_ = false;
    passed_ = std::min(passed_, queue_.size());  // the handler may have read keys
    it = queue_.begin() + static_cast<std::ptrdiff_t>(passed_);
  }
}

void Keyboard::ServiceNow() { Service(false); }

void Keyboard::Service(bool key_wanted) {
  calls_since_service_ = 0;
  // Inside a handler new keys still arrive (a handler may poll for an
  // answer), but no handler runs until it has returned.
  Pull(0, key_wanted);
  RunTraps();
  if (idle_) idle_();
}

std::string Keyboard::Poll() {
  Service(true);
  if (queue_.empty()) return "";
  std::string key = queue_.front();
  queue_.pop_front();
  if (passed_ > 0) --passed_;
  return key;
}

bool Keyboard::KeyPending() {
  ServiceNow();
  return !queue_.empty();
}

std::string Keyboard::WaitKey() {
  for (;;) {
    std::string key = Poll();
    if (!key.empty()) return key;
    if (ended_) throw InputEnded();
    if (before_wait_) before_wait_();
    Pull(50, true);
    RunTraps();
  }
}

void Keyboard::Flush() {
  ServiceNow();
  if (source_.typed()) {
    queue_.clear();
    passed_ = 0;
  }
}

void Keyboard::SetTrap(const std::string& key, Handler handler) {
  if (handler) {
    traps_[key] = Trap{std::move(handler), true};
  } else {
    traps_.erase(key);
  }
}

void Keyboard::EnableTrap(const std::string& key, bool enabled) {
  auto it = traps_.find(key);
  if (it != traps_.end()) it->second.enabled = enabled;
}

}  // namespace kalvo
