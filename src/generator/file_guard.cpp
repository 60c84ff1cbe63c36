// The one error policy of every file operation: a locked file is waited
// for, a set of serious errors ends the program, every other failure is
// recorded in the error flag for the caller to report; and the writes and
// closes of the output files under it.
#include "generator/file_guard.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "common/text_helpers.h"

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

constexpr int kWaitPauseSeconds = 4;

void FileGuard::BeginWait() {
  waiting_ = true;
  waited_pauses_ = 0;
  waited_for_ = platform_.files.last_failed_path();
  const std::string where = platform_.files.WithLinuxPath(waited_for_);
  if (platform_.notices != nullptr) {
    *platform_.notices << "kalvo30: waiting for " << where
                       << ": locked by another process; trying again every " << kWaitPauseSeconds
                       << " s for up to " << wait_counter_ * kWaitPauseSeconds << " s" << std::endl;
  }
  platform_.set_last_words("kalvo30: stopped while waiting for " + where +
                           ", locked by another process\n");
}

void FileGuard::EndWait(std::string_view how) {
  waiting_ = false;
  platform_.set_last_words("");
  if (platform_.notices != nullptr) {
    *platform_.notices << "kalvo30: " << waited_for_ << " " << how << " after "
                       << waited_pauses_ * kWaitPauseSeconds << " s" << std::endl;
  }
}

FileGuard::AfterError FileGuard::HandleFileError(int error) {
  std::string number = std::to_string(error);
  if (error == dos::kPermissionDenied && dry_run_) {
    // A dry run does not wait: it ends as a real run does when the file
    // stays locked, which is what a lock held now foretells.
    if (platform_.notices != nullptr) {
      *platform_.notices << "kalvo30: dry run: "
                         << platform_.files.WithLinuxPath(platform_.files.last_failed_path())
                         << " is locked by another process; a real run would wait up to "
                         << wait_counter_ * kWaitPauseSeconds
                         << " s for it and stop if it stays locked" << std::endl;
    }
  } else if (error == dos::kPermissionDenied) {
    --wait_counter_;
    if (wait_counter_ > 0) {
      if (!waiting_) BeginWait();
      screen_.ShowStatus(
          "                   Waiting for File ....  =" + ConsoleNumber(wait_counter_), 4, 7);
      platform_.Pause(kWaitPauseSeconds);
      ++waited_pauses_;
      DrainKeys(platform_.keyboard);
      return AfterError::kRetry;
    }
    if (waiting_) EndWait("is still locked: the run gives up");
  } else {
    if (waiting_) EndWait("cannot be opened either: the run stops waiting");
    wait_counter_ = 50;
  }
  if (kFatalList.find(number) != std::string_view::npos) {
    platform_.files.ReportFailure(error);
    screen_.NoteErrorShown();
    screen_.ShowStatus("(" + number + std::string(FatalText(error)), 4, 7);
    platform_.ReadingPause(5);
    DrainKeys(platform_.keyboard);
    platform_.console.ResetTextWindow();
    platform_.console.Locate(24, 79);
    platform_.console.PrintLine(" ");
    platform_.console.SetColor(7, 0);
    fatal_end_();
  }
  error_flag_ = true;
  error_number_ = error;
  return AfterError::kGoOn;
}

void DrainKeys(Keyboard& keyboard) {
  // Bounded, so an endless pipe on standard input cannot hold the run here.
  for (int i = 0; i < 256 && !keyboard.Poll().empty(); ++i) {
  }
}

void FileGuard::Defer(OutFile& out, std::string name, bool has_older, std::string older,
                      bool never_made) {
  out = OutFile();
  out.name = std::move(name);
  out.keep_bytes = true;
  out.deferred = true;
  out.has_older = has_older;
  out.older = std::move(older);
  out.never_made = never_made;
}

bool FileGuard::Differs(const OutFile& out) {
  return out.differs || !out.has_older || out.bytes.size() != out.older.size();
}

void FileGuard::MakeFile(OutFile& out) {
  if (!out.deferred || out.never_made || out.file || out.error != 0) return;
  int error = Guarded([&] { return platform_.files.OpenWrite(out.name, &out.file); });
  if (error == 0 && !out.bytes.empty()) {
    error = Guarded([&] { return out.file->Write(out.bytes); });
  }
  if (error != 0) {
    ClearError();
    out.error = error;
  }
}

void FileGuard::WriteTo(OutFile& out, std::string_view bytes) {
  if (out.deferred && !out.file) {
    if (out.error != 0) return;
    // Held in memory while it matches the older file byte for byte.
    const std::size_t at = out.bytes.size();
    out.bytes.append(bytes);
    if (!out.differs) {
      out.differs = !out.has_older || out.bytes.size() > out.older.size() ||
                    out.older.compare(at, bytes.size(), bytes) != 0;
      if (!out.differs) return;
    }
    MakeFile(out);
    return;
  }
  // After its first failure a file is known to be bad; its later writes
  // are dropped and the failure is reported when it is closed.
  if (!out.file || out.error != 0) return;
  int error = Guarded([&] { return out.file->Write(bytes); });
  if (error != 0) {
    ClearError();
    out.error = error;
  }
  if (out.keep_bytes) out.bytes.append(bytes);
}

void FileGuard::CloseOutFile(OutFile& out, bool commit) {
  if (!out.file) return;
  if (commit && out.error == 0) {
    int error = Guarded([&] { return out.file->Commit(); });
    if (error != 0) {
      ClearError();
      out.error = error;
    }
  }
  int error = out.file->Close();
  out.file.reset();
  if (error != 0 && out.error == 0) {
    HandleFileError(error);
    ClearError();
    out.error = error;
  }
}

}  // namespace kalvo
