// Stand-ins for what the programs asked of the DOS command interpreter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// One file line of a DOS "DIR" listing:
/// "NAME     EXT         size mm-dd-yy  h:mma".
std::string DirListingLine(const DirEntry& entry);

class Commands {
 public:
  explicit Commands(DosFiles& files) : files_(files) {}
  virtual ~Commands() = default;

  /// Writes a listing of the files matching `pattern` in the layout of a
  /// DOS "DIR" command to the file `output` (what "DIR pattern > output"
  /// wrote). Returns a DOS error number.
  virtual int DirListing(std::string_view pattern, std::string_view output);

  /// Starts the program `name` that sits beside this program's own
  /// executable, with `args`, without a shell, and waits for it. The
  /// terminal is handed over to it and taken back afterwards. Returns its
  /// exit status, or -1 when it could not be started.
  virtual int RunSibling(const std::string& name, const std::vector<std::string>& args);

  /// The folder of this program's executable (set by the real platform;
  /// tests point it at the build folder).
  void SetProgramDir(std::string dir) { program_dir_ = std::move(dir); }
  /// Called before a child starts and after it ended, so the terminal can
  /// be handed over and back.
  void SetHandOver(std::function<void()> before, std::function<void()> after) {
    before_child_ = std::move(before);
    after_child_ = std::move(after);
  }

 protected:
  DosFiles& files_;
  std::string program_dir_;
  std::function<void()> before_child_;
  std::function<void()> after_child_;
};

}  // namespace kalvo
