#include "batch/user_stop.h"

namespace kalvo {

namespace {

constexpr int kStatusCtrlC = 130;  // as a shell reports Ctrl-C
/// kalvo30's status after "User Requested ShutDown": Esc, or Ctrl-C, which
/// it takes for Esc.
constexpr int kGeneratorShutdown = 2;

}  // namespace

std::string UserStopReason(const std::string& program, int status) {
  if (status == kStatusCtrlC) return program + " was stopped by Ctrl-C: status 130";
  if (program == "kalvo30" && status == kGeneratorShutdown) {
    return program + " was stopped by the user: status 2, its Esc or Ctrl-C";
  }
  return {};
}

}  // namespace kalvo
