// A file written under a temporary name: removed again unless it was put in
// its place, also when the run is cut short (Ctrl-C, input that ended), so
// no half-written file is left beside the one it was to replace. The
// configuration tool writes its configuration files and HEADS.BAT so, the
// colour editor its colour files, the inserter its work list.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// The temporary name of a new copy of `name`: its name without the
/// extension, and ".$$$" (CONF0012.CFG is written as CONF0012.$$$).
inline std::string TemporaryNameOf(std::string_view name) {
  return std::string(name.substr(0, name.find('.'))) + ".$$$";
}

class TemporaryFile {
 public:
  TemporaryFile(DosFiles& files, std::string_view name) : files_(files), name_(name) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!created_ || placed_) return;
    try {
      files_.Delete(name_);
    } catch (...) {
      // A second Ctrl-C while unwinding: the first one ends the run.
    }
  }

  const std::string& name() const { return name_; }
  /// The file was created under the name, so it is this run's to remove.
  void Created() { created_ = true; }
  /// Puts the file in the place of `target` (an older file is replaced in
  /// one step); a DOS error number. `folder_sync_later` and `at_link` as
  /// for DosFiles::Replace.
  int PutInPlaceOf(std::string_view target, bool folder_sync_later = false,
                   LinkAtName at_link = LinkAtName::kFollowInsideBoard) {
    const int error = files_.Replace(name_, target, folder_sync_later, at_link);
    placed_ = error == dos::kOk;
    return error;
  }
  /// As PutInPlaceOf, for a file not committed, through
  /// DosFiles::ReplaceOnceSynced: in place once its bytes are on the disk,
  /// by the next DosFiles::SyncPendingReplaces at the latest.
  int PutInPlaceOnceSynced(std::string_view target, LinkAtName at_link) {
    const int error = files_.ReplaceOnceSynced(name_, target, at_link);
    placed_ = error == dos::kOk;
    return error;
  }

 private:
  DosFiles& files_;
  std::string name_;
  bool created_ = false;
  bool placed_ = false;
};

}  // namespace kalvo
