// klvupd3 on the headless platform, in a fresh board folder that is its
// current directory, with the drive D: mapped to the folder "d" in it. The
// answers come as from a pipe (a flush keeps them); kvinclud is a stand-in
// that records that it was started.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/board_folder.h"
#include "support/fault_seam.h"
#include "support/text_lines.h"
#include "upgrade/upgrade.h"

namespace kalvo {

/// Starts no program: records the names asked for and runs `run`.
class RecordingCommands : public Commands {
 public:
  using Commands::Commands;
  int RunSibling(const std::string& name, const std::vector<std::string>&) override {
    started.push_back(name);
    return run ? run() : status;
  }
  std::vector<std::string> started;
  /// The exit status of the program started; -1: it could not be started.
  int status = 0;
  std::function<int()> run;
};

class UpgradeTest : public BoardFolderTest {
 protected:
  UpgradeTest() {
    host_->files.MapDrive('D', MakeFolder("d"));
    host_->keys.SetTyped(false);
  }

  /// Runs klvupd3 with these answers; returns its exit status. When the
  /// answers run out while it waits for a key, InputEnded escapes.
  int Run(const std::string& answers) {
    host_->keys.Type(answers);
    return RunKlvupd3(platform_);
  }

  /// Makes the Nth write to a file fail (disk full).
  void FailWriteAt(int n) {
    faults_.fail_write_at = n;
    if (!armed_) armed_.emplace(faults_);
  }
  /// Makes every read of the file `name` fail (an I/O error).
  void FailReadsOf(const std::string& name) {
    faults_.bad_file = name;
    if (!armed_) armed_.emplace(faults_);
  }

  testing::FaultPlan faults_;
  std::optional<testing::ScopedFaultPlan> armed_;
  RecordingCommands commands_{host_->files};
  Platform platform_{host_->console, host_->keyboard, host_->sound, host_->clock,
                     host_->files,   commands_,       true};
};

/// Answers: Y to the overview, then one answer per step; "x" answers each
/// continue prompt after a Y.
inline std::string Answers(const std::string& steps, const std::string& step2_typing = "",
                           const std::string& step3_typing = "") {
  std::string keys = "Y";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    keys += steps[i];
    if (steps[i] != 'Y') continue;
    if (i == 1) keys += step2_typing;
    if (i == 2) keys += step3_typing;
    keys += "x";
  }
  return keys;
}

}  // namespace kalvo
