// The one error policy of every file operation: a locked file is waited
// for, a set of serious errors ends the program, every other failure is
// recorded in the error flag for the caller to report.
#include <string>
#include <string_view>

#include "common/board_file_names.h"
#include "common/text_helpers.h"
#include "generator/generator.h"

namespace kalvo {

namespace {

/// An error is fatal when its number text occurs anywhere in this text.
constexpr std::string_view kFatalList = "51,55,58,61,68,70,71,72,74,76";

std::string_view FatalText(int error) {
  switch (error) {
    case 51:
      return ")  Error: Internal error; Cannot Continue....    ";
    case 55:
      return ")  Error: File already open; Cannot Continue.... ";
    case 58:
      return ")  Error: File already exists; Cannot Continue....";
    case 61:
      return ")  Error:  Disk Full; Cannot Continue....        ";
    case 68:
      return ")  Error: Device unavailable; Cannot Continue....";
    case 70:
      return ")  Error: Premission denied (SHARE) Cannot Continue";
    case 71:
      return ")  Error: Disk not ready; Cannot Continue....    ";
    case 72:
      return ")  Error: Disk-media error; Cannot Continue....  ";
    case 74:
      return ")  Error: Rename across disks; Cannot Continue....";
    case 76:
      return ")  Error: Path Noth Found; Cannot Continue....    ";
    default:
      return ")      Kalvo Program Fatal Error!                 ";
  }
}

}  // namespace

Generator::AfterError Generator::HandleFileError(int error) {
  std::string number = std::to_string(error);
  if (error == dos::kPermissionDenied) {
    --wait_counter_;
    if (wait_counter_ > 0) {
      ShowStatus("                   Waiting for File ....  =" + ConsoleNumber(wait_counter_), 4,
                 7);
      p_.Pause(4);
      DrainKeys();
      return AfterError::kRetry;
    }
  } else {
    wait_counter_ = 50;
  }
  if (kFatalList.find(number) != std::string_view::npos) {
    error_shown_ = true;
    ShowStatus("(" + number + std::string(FatalText(error)), 4, 7);
    p_.ReadingPause(5);
    DrainKeys();
    p_.console.ResetTextWindow();
    p_.console.Locate(24, 79);
    p_.console.PrintLine(" ");
    p_.console.SetColor(7, 0);
    CloseAllFiles();
    FinishProgram(1);
  }
  error_flag_ = true;
  error_number_ = error;
  return AfterError::kGoOn;
}

void Generator::DrainKeys() {
  // The run reads no keys; whatever ended a pause is dropped. Bounded, so
  // an endless pipe on standard input cannot hold the run here.
  for (int i = 0; i < 256 && !p_.keyboard.Poll().empty(); ++i) {
  }
}

void Generator::BackupDirFile(const DirectoryRecord& record) {
  ShowStatus("                         Backing Up: " + dir_file_name_, 4, 7);
  std::string backup_name = BackupFileName(conference_, record.number);
  std::unique_ptr<DosFile> backup;
  // Failures here stay in the error flag: the close of the DIR file that
  // follows reports them and ends the run.
  if (Guarded([&] { return p_.files.OpenWrite(backup_name, &backup); }) == 0) {
    while (!dir_file_->AtEnd()) {
      std::string_view line;
      bool at_end = false;
      int error = Guarded([&] {
        int result = dir_file_->ReadLineView(&line);
        if (result == dos::kInputPastEnd) {
          at_end = true;
          return 0;
        }
        return result;
      });
      if (at_end || error != 0) break;
      if (Guarded([&] { return backup->WriteLine(line); }) != 0) break;
    }
    int error = backup->Close();
    if (error != 0) HandleFileError(error);
  }
  dir_file_.reset();
  Guarded([&] { return p_.files.OpenRead(dir_file_name_, &dir_file_); });
}

}  // namespace kalvo
