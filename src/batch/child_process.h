// Starting one program of the suite without a shell and waiting for it.
#pragma once

#include <string>

namespace kalvo {

struct ChildResult {
  /// False when the program could not be started; `start_errno` says why.
  bool started = false;
  int start_errno = 0;
  /// Its exit status, or 128 + the signal that ended it, as a shell
  /// reports it.
  int status = 0;
  /// The signal that ended it, or 0.
  int signal = 0;
};

/// Runs the program `path` in folder `folder` with `command_tail` as its one
/// argument (none when the tail is empty), so that the program reads the
/// tail exactly as written. Standard input, output and error are this
/// process's; what this process wrote is flushed first, so the outputs stay
/// in order. A stop signal that reaches this process while the program
/// runs is passed on to it.
ChildResult RunChild(const std::string& path, const std::string& command_tail,
                     const std::string& folder);

}  // namespace kalvo
