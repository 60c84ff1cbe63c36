#include "platform/signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace kalvo::signals {

namespace {

// Read by the handlers, so only plain data, changed with the handled
// signals blocked.
termios g_mode;
int g_mode_fd = -1;
char g_exit_bytes[128];
std::size_t g_exit_length = 0;
int g_exit_fd = -1;
char g_last_words[512];
std::size_t g_last_words_length = 0;

std::atomic<bool> g_interrupt{false};
std::atomic<bool> g_resize{false};

static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminate(int sig) {
  // Only async-signal-safe calls: write, tcsetattr, raise.
  if (g_exit_fd >= 0 && g_exit_length > 0) {
    ssize_t ignored = write(g_exit_fd, g_exit_bytes, g_exit_length);
    (void)ignored;
  }
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_mode);
  if (g_last_words_length > 0) {
    ssize_t ignored = write(STDERR_FILENO, g_last_words, g_last_words_length);
    (void)ignored;
  }
  // SA_RESETHAND put the default action back: end with this signal.
  raise(sig);
}

void OnInterrupt(int) { g_interrupt.store(true); }
void OnResize(int) { g_resize.store(true); }

bool Ignored(int sig) {
  struct sigaction current {};
  return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// Blocks the terminating signals while the data their handler reads changes.
class BlockTermination {
 public:
  BlockTermination() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~BlockTermination() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

bool g_ignored[NSIG];

}  // namespace

void Install() {
  // A signal the program was started with ignored (nohup, a background job
  // of a script) stays ignored.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) g_ignored[sig] = Ignored(sig);
  // No SA_RESTART: a wait for a key returns at once so the flag is seen.
  if (!g_ignored[SIGTERM]) Handle(SIGTERM, OnTerminate, SA_RESETHAND);
  if (!g_ignored[SIGHUP]) Handle(SIGHUP, OnTerminate, SA_RESETHAND);
  if (!g_ignored[SIGINT]) Handle(SIGINT, OnInterrupt, 0);
  Handle(SIGWINCH, OnResize, 0);
  // Output into a pipe nobody reads any more (a pager quit early) fails as
  // a write error instead of ending the process with the terminal raw.
  Handle(SIGPIPE, SIG_IGN, 0);
}

void Uninstall() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    if (!g_ignored[sig]) Handle(sig, SIG_DFL, 0);
  }
  Handle(SIGWINCH, SIG_DFL, 0);
  if (!g_ignored[SIGPIPE]) Handle(SIGPIPE, SIG_DFL, 0);
  BlockTermination block;
  g_mode_fd = -1;
  g_exit_fd = -1;
  g_exit_length = 0;
  g_last_words_length = 0;
}

void SetTerminalMode(int fd, const termios* mode) {
  BlockTermination block;
  if (mode == nullptr) {
    g_mode_fd = -1;
    return;
  }
  g_mode = *mode;
  g_mode_fd = fd;
}

void SetExitBytes(int fd, std::string_view bytes) {
  BlockTermination block;
  g_exit_length = std::min(bytes.size(), sizeof g_exit_bytes - 1);
  std::memcpy(g_exit_bytes, bytes.data(), g_exit_length);
  g_exit_fd = fd;
}

void SetLastWords(std::string_view line) {
  BlockTermination block;
  g_last_words_length = std::min(line.size(), sizeof g_last_words - 1);
  std::memcpy(g_last_words, line.data(), g_last_words_length);
}

bool TakeInterrupt() {
  return g_interrupt.load(std::memory_order_relaxed) && g_interrupt.exchange(false);
}

bool TakeResize() { return g_resize.load(std::memory_order_relaxed) && g_resize.exchange(false); }

}  // namespace kalvo::signals
