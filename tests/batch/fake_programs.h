// Small stand-ins for the suite's programs: shell scripts that append what
// they were started with (their name, the number of arguments, each
// argument, the folder they run in) to a log and end with a chosen status.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace kalvo {

class FakePrograms {
 public:
  /// The fakes live in `folder`/bin, their log is `folder`/calls.log.
  explicit FakePrograms(const TempFolder& folder) : folder_(folder) { folder_.MakeFolder("bin"); }

  std::string bin() const { return folder_ / "bin"; }
  std::string log() const { return folder_.Get("calls.log"); }

  /// Installs fake `name`, which runs `extra` (shell) before it exits with
  /// `status`.
  void Install(const std::string& name, int status, const std::string& extra = "") const {
    const std::string path = folder_.Put(
        "bin/" + name,
        "#!/bin/sh\n{ printf '%s %s %s\\n' \"${0##*/}\" \"$#\" \"$(pwd -P)\"\n"
        "  for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >>'" +
            (folder_ / "calls.log") + "'\n" + extra + "\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
  }

  /// The host path of `rel` with every symbolic link resolved, as `pwd -P`
  /// shows it.
  std::string Real(const std::string& rel) const {
    return std::filesystem::canonical(folder_ / rel).string();
  }

 private:
  const TempFolder& folder_;
};

}  // namespace kalvo
