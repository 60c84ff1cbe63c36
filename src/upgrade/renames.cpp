// Steps 3 and 4: kvinclud puts the version-3 header filespecs into the DIR
// files, then the version-2 header files and colour files get their
// version-3 names.
#include "common/board_file_names.h"
#include "common/text_helpers.h"
#include "platform/dos/wildcard.h"
#include "platform/keyboard/keyboard.h"
#include "upgrade/upgrade.h"

namespace kalvo {

namespace {

constexpr std::string_view kInserter = "kvinclud";
/// The status of a program ended by Ctrl-C.
constexpr int kInterruptedStatus = 130;

}  // namespace

void Upgrade::RunInserter() {
  std::vector<std::string> args;
  if (plan_ != nullptr) args.emplace_back("--dry-run");
  const int status = platform_.commands.RunSibling(std::string(kInserter), args);
  if (status == 0) return;
  // Ctrl-C in kvinclud was meant for the whole upgrade.
  if (status == kInterruptedStatus) throw Interrupted();
  console_.SetColor(12, 0);
  if (status < 0) {
    console_.PrintLine(" KVINCLUD could not be started: it must be installed beside KLVUPD3!");
  } else {
    console_.PrintLine(" KVINCLUD ended with an error (exit status " + std::to_string(status) +
                       ")!");
  }
  console_.SetColor(7, 0);
  StepFailed();
}

void Upgrade::RenameHeaderFiles() {
  console_.PrintLine("Renaming all KLVxxx.ddd HEADER FILES to KLVxxxx.ddd...");
  console_.Print("PATHS FOUND ===>");
  console_.NextPrintZone();
  console_.Print(header_paths_.text());
  console_.PrintLine("<===");
  for (const std::string& entry : header_paths_.Entries()) {
    const std::string path = HeaderSearchPath(entry);
    std::vector<DirEntry> found;
    const int error = files_.FindFiles(path + std::string(version2::kHeaderFilePattern), &found);
    if (error != dos::kOk && error != dos::kFileNotFound) {
      Failed(error);
      console_.PrintLine("Searching " + path + "  FAILED, Error" + ConsoleNumber(error));
      StepFailed();
      continue;
    }
    for (const DirEntry& file : found) {
      const std::string name = UpperAscii(file.name);
      if (!version2::IsHeaderFileName(name)) continue;
      const std::string new_name = version2::NewHeaderFileName(name);
      const int rename_error = plan_ != nullptr ? PlanRename(path + name, path + new_name)
                                                : files_.Rename(path + name, path + new_name);
      if (Failed(rename_error)) {
        console_.PrintLine("RE-Naming " + path + name + "  FAILED, Error" +
                           ConsoleNumber(rename_error));
        StepFailed();
      } else {
        console_.PrintLine("RE-Naming " + path + name + "  TO  " + path + new_name);
      }
    }
  }
}

void Upgrade::RenameColourFiles() {
  console_.ClearWindow();
  std::vector<DirEntry> found;
  const int error = files_.FindFiles(version2::kColourFilePattern, &found);
  if (error != dos::kOk && error != dos::kFileNotFound) {
    Failed(error);
    console_.PrintLine("Searching CONFxxx.COL files FAILED, Error" + ConsoleNumber(error));
    StepFailed();
  }
  for (const DirEntry& file : found) {
    const std::string name = UpperAscii(file.name);
    const std::string new_name = version2::NewColourFileName(name);
    // A name of fewer than three characters before its dot gives a new name
    // with two dots: no name DOS can hold, so the file keeps its own.
    const int rename_error = !IsDosName83(new_name) ? dos::kBadFileName
                             : plan_ != nullptr     ? PlanRename(name, new_name)
                                                    : files_.Rename(name, new_name);
    if (Failed(rename_error)) {
      console_.PrintLine(name + " NOT Re-Named, Error" + ConsoleNumber(rename_error));
      StepFailed();
    } else {
      console_.PrintLine(name + " Re-Named to " + new_name);
    }
  }
}

}  // namespace kalvo
