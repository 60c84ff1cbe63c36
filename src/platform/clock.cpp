/*
 * Takes dates from the wall clock and intervals from the steady clock, so changing the system date
 * does not disturb measured times.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kalvo {

DateTime SystemClock::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(double seconds) {
  // Zero and negative lengths return at once.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace kalvo
