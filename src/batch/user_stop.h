// Whether a program of the suite ended because the user stopped it, told
// by its exit status alone: a program in raw mode reads Ctrl-C as a key,
// so kvbatch gets no signal for it.
#pragma once

#include <string>

namespace kalvo {

/// Why program `program` ("kalvo30"), started with the command tail
/// `tail`, that ended with `status` was stopped by the user, or empty when
/// that status is a normal end or a failure. 130 is Ctrl-C for every
/// program; kalvo30 ends with 2 after its Esc or Ctrl-C, and also after a
/// command line in the Linux form of an option it does not know, which is
/// a failure. The other programs' statuses (2 from kvinclud, say) are
/// never a stop.
std::string UserStopReason(const std::string& program, const std::string& tail, int status);

}  // namespace kalvo
