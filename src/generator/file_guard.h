// The one error policy of every file operation of a run, and the output
// files written under it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "generator/progress_screen.h"
#include "platform/platform.h"

namespace kalvo {

/// An output file with the first write error it met.
struct OutFile {
  std::unique_ptr<DosFile> file;
  std::string name;
  int error = 0;
  /// Set for a file that replaces another at the end of the run: `bytes`
  /// then holds what was written, so an old file that already holds them
  /// is left as it is (see DosFiles::FileHoldsBytes).
  bool keep_bytes = false;
  std::string bytes;
  /// Set for a file made only once what is written differs from `older`,
  /// the file it would replace: a run that changes nothing then makes no
  /// file at all (see FileGuard::Defer).
  bool deferred = false;
  /// `older` holds the file to replace; false when there is none.
  bool has_older = false;
  std::string older;
  /// Never made (a dry run): `differs` still says whether it would be.
  bool never_made = false;
  /// What was written so far differs from `older`.
  bool differs = false;
};

/// Drops whatever keys ended a pause: the run reads no keys.
void DrainKeys(Keyboard& keyboard);

class FileGuard {
 public:
  /// What the error policy decided for a failed operation.
  enum class AfterError { kRetry, kGoOn };

  /// `fatal_end` closes every file and ends the program; it does not
  /// return.
  FileGuard(Platform& platform, ProgressScreen& screen, std::function<void()> fatal_end)
      : platform_(platform), screen_(screen), fatal_end_(std::move(fatal_end)) {}

  /// Waits for a locked file, ends the program on a serious error, and
  /// records any other in the error flag.
  AfterError HandleFileError(int error);
  /// Runs `op` (which returns a DOS error) through the error policy until
  /// it succeeds or the policy lets the run go on; returns the last error.
  template <typename Op>
  int Guarded(Op&& op) {
    for (;;) {
      int error = op();
      if (error == 0) {
        if (waiting_) EndWait("is free again");
        return 0;
      }
      if (HandleFileError(error) == AfterError::kGoOn) return error;
    }
  }
  /// In a dry run a locked file is not waited for (see HandleFileError).
  void SetDryRun(bool dry_run) { dry_run_ = dry_run; }
  void ClearError() { error_flag_ = false; }
  /// A failure was let go on and not reported yet.
  bool error_flag() const { return error_flag_; }
  int error_number() const { return error_number_; }

  /// Makes `out` (named `name`) a file that is created, and written with
  /// everything so far, at the first byte that differs from `older` (or
  /// by MakeFile), never when `never_made`. `has_older` false: there is
  /// no older file, so the first write makes it.
  void Defer(OutFile& out, std::string name, bool has_older, std::string older, bool never_made);
  /// A deferred file ends: true when it would not hold `older`'s bytes.
  static bool Differs(const OutFile& out);
  /// Creates a deferred file that is not made yet, with what was written
  /// to it (through the policy; a failure ends up in `out.error`).
  void MakeFile(OutFile& out);
  void WriteTo(OutFile& out, std::string_view bytes);
  /// Closes (after a commit, for a file about to replace another); a
  /// failure ends up in `out.error`.
  void CloseOutFile(OutFile& out, bool commit = true);

 private:
  /// A wait for a locked file begins: said at once on the notices, and
  /// kept as the last words of a stop by a signal.
  void BeginWait();
  /// The wait ends (`how`: the file is free again, or the run gave up).
  void EndWait(std::string_view how);

  Platform& platform_;
  ProgressScreen& screen_;
  /// The wait for a locked file under way: its file and its pauses so far.
  bool waiting_ = false;
  std::string waited_for_;
  int waited_pauses_ = 0;
  std::function<void()> fatal_end_;
  bool dry_run_ = false;
  bool error_flag_ = false;
  int error_number_ = 0;
  int wait_counter_ = 60;
};

}  // namespace kalvo
