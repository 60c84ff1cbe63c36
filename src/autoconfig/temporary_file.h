// A file written under a temporary name: removed again unless it was put in
// its place, also when the run is cut short (Ctrl-C, input that ended), so
// no half-written file is left beside the one it was to replace.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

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
  /// one step); a DOS error number.
  int PutInPlaceOf(std::string_view target) {
    const int error = files_.Replace(name_, target);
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
