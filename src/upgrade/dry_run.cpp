// klvupd3 --dry-run: each step reads what it would read and tells what it
// would write, rename or delete instead of doing it. A failure the step
// would meet (a file it cannot read, a new name that is taken, one DOS
// cannot hold) is shown as the step would show it.
#include "upgrade/converted_copy.h"
#include "upgrade/upgrade.h"

namespace kalvo {

void Upgrade::Plan(PlannedChange what, std::string_view dos_path, std::string_view detail) {
  plan_->Add(what, files_.WithLinuxPath(dos_path), detail);
  if (platform_.report != nullptr) *platform_.report << plan_->lines().back() << std::endl;
}

int Upgrade::PlanConfigConversion(const std::string& v2_name, const std::string& v3_name) {
  std::string line2;
  {
    std::unique_ptr<DosFile> in;
    std::string line;
    int error = files_.OpenRead(v2_name, &in);
    if (error == dos::kOk) error = ReadWholeLine(*in, &line);
    if (error == dos::kOk) error = ReadWholeLine(*in, &line2);
    if (error == dos::kOk) error = ReadRestConverted(*in);
    if (error == dos::kOk) error = in->Close();
    if (Failed(error)) return error;
  }
  Plan(files_.FileExists(v3_name) ? PlannedChange::kReplace : PlannedChange::kCreate, v3_name);
  // Step 3 renames the header files of the files converted here.
  header_paths_.AddHeaderPath(line2);
  Plan(PlannedChange::kDelete, v2_name);
  return dos::kOk;
}

int Upgrade::PlanBatchConversion() {
  std::unique_ptr<DosFile> in;
  int error = files_.OpenRead(batch_name_, &in);
  if (error == dos::kOk) error = ReadRestConverted(*in);
  if (error == dos::kOk) error = in->Close();
  if (Failed(error)) return error;
  Plan(PlannedChange::kReplace, batch_name_);
  return dos::kOk;
}

int Upgrade::PlanRename(const std::string& from, const std::string& to) {
  // Rename refuses a target that exists in any spelling; the look-up
  // matches without regard to case as well.
  if (files_.FileExists(to)) return dos::kFileExists;
  Plan(PlannedChange::kRename, from, to);
  return dos::kOk;
}

}  // namespace kalvo
