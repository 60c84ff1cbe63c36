#include "batch/user_stop.h"

#include "platform/program_help.h"

namespace kalvo {

namespace {

constexpr int kStatusCtrlC = 130;  // as a shell reports Ctrl-C
/// kalvo30's status after "User Requested ShutDown": Esc, or Ctrl-C, which
/// it takes for Esc.
constexpr int kGeneratorShutdown = 2;

}  // namespace

std::string UserStopReason(const std::string& program, const std::string& tail, int status) {
  if (status == kStatusCtrlC) return program + " was stopped by Ctrl-C: status 130";
  // kvbatch hands the tail over as one argument: one that kalvo30 refuses
  // as an unknown option ends with the same 2, and before it read a key.
  if (program == "kalvo30" && status == kGeneratorShutdown && !LooksLikeOption(tail)) {
    return program + " was stopped by the user: status 2, its Esc or Ctrl-C";
  }
  return {};
}

}  // namespace kalvo
