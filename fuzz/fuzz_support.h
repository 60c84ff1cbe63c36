// What the fuzz targets share: the input split into lines as the file
// layer splits them, a check that aborts with a message (libFuzzer keeps
// the input that caused it), and the switch that steps around faults that
// are known and fixed elsewhere.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kalvo::fuzz {

/// The lines of `bytes`: each ends at CR LF, a lone CR or a lone LF; a last
/// line without an end counts too.
inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

/// Aborts with `what` when `condition` does not hold.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

/// True when KALVO_FUZZ_SKIP_KNOWN is set: inputs that reach a fault listed
/// in fuzz/known_faults.txt are left out, so the rest of the parser is
/// still fuzzed while that fault waits for its fix.
inline bool SkipKnownFaults() {
  static const bool skip = std::getenv("KALVO_FUZZ_SKIP_KNOWN") != nullptr;
  return skip;
}

/// Where targets that need files keep them: memory when the machine has a
/// tmpfs there (a disk file system syncs a truncated file on close).
inline const char* ScratchRoot() {
  static const char* root = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return root;
}

inline std::string_view AsText(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kalvo::fuzz
