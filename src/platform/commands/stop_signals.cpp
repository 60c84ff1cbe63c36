/*
 * The handler stores each signal twice: one copy stays for good, the other is cleared when taken.
 */
#include "platform/commands/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace kalvo::stop_signals {

namespace {

volatile sig_atomic_t g_received = 0;
volatile sig_atomic_t g_pending = 0;

void OnStopSignal(int signal) {
  g_received = signal;
  g_pending = signal;
}

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int Received() { return g_received; }

// Signals do not queue: SIGINT then SIGTERM before a call yields SIGTERM, and the next call 0.
int TakePending() {
  const int signal = g_pending;
  g_pending = 0;
  return signal;
}

}  // namespace kalvo::stop_signals
