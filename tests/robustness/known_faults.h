// Faults the robustness tests show that are not fixed on this branch yet,
// in one place: a case that meets one is skipped with the reason instead
// of failing, and the entry goes once the fix lands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo::robustness {

struct KnownFault {
  std::string_view program;
  /// Files whose path (relative to the board) starts so; "exit status" for
  /// a run that ends with status 0 after a failure.
  std::string_view path_start;
  std::string_view reason;
};

// None at the moment; a vector, so that the list may be empty.
inline const std::vector<KnownFault> kKnownFaults = {};

/// The reason when `path` of `program` is a known fault, else empty.
inline std::string_view KnownFaultReason(std::string_view program, std::string_view path) {
  for (const KnownFault& fault : kKnownFaults) {
    if (fault.program == program && path.starts_with(fault.path_start)) return fault.reason;
  }
  return {};
}

}  // namespace kalvo::robustness
