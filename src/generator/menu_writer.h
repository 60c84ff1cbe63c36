// The DIR menu of a conference, written to a temporary file beside it:
// its top box in the conference's colours, a line for each directory,
// subtotals, text and included files, and the totals; put in place at the
// end of a complete run.
#pragma once

#include <string>
#include <string_view>

#include "common/colour_file.h"
#include "generator/file_guard.h"
#include "generator/progress_screen.h"
#include "platform/platform.h"

namespace kalvo {

class MenuWriter {
 public:
  MenuWriter(Platform& platform, FileGuard& guard, ProgressScreen& screen)
      : platform_(platform), guard_(guard), screen_(screen) {}

  /// The board name from the first line of the configuration file; the
  /// menu and the header files show it centred.
  void SetBoardName(const std::string& board_name);
  /// The DIR menu's path; the menu is written to the path with ".NEW".
  void SetMenuPath(std::string menu_path);

  /// Readies the temporary menu file; returns the error the policy let
  /// go on, 0 when it is open. Beside an existing DIR menu it is made only
  /// once the menu written differs from it (never in a `dry_run`), so a
  /// run that changes nothing makes no temporary menu file; in
  /// `test_mode` (outside a dry run) it is made at once, as it stays.
  int Open(bool test_mode, bool dry_run);
  void WriteMenuTop(const std::string& colour_file_name);
  void LoadMenuColours(const std::string& colour_file_name);
  /// Copies a text file into the menu (";%" directive); a file that cannot
  /// be read is reported on the status line and the run goes on.
  void CopyIncludeFile(const std::string& path);
  /// One directory line; the counts go into the subtotals and totals.
  void WriteDirectoryLine(int number, std::string_view description, double files, double bytes);
  /// The subtotals since the last subtotal line (";S"), which start again.
  void WriteSubtotalLine(std::string_view label);
  void WriteTextLine(std::string_view text);
  void WriteBlankLine();
  void WriteTotals();
  /// Ends the menu and closes it; a failure ends up in error(). A menu
  /// `to_replace` the DIR menu is committed first, unless the DIR menu
  /// holds its bytes already.
  void CloseMenu(bool to_replace);
  /// Puts the written menu in place of the DIR menu (or, when the DIR menu
  /// holds the same bytes, only removes the temporary menu file, so the DIR
  /// menu keeps its time); returns the error the policy let go on.
  int ReplaceMenu();
  /// Drops the open menu file at the end of the program.
  void CloseFile() {
    menu_.file.reset();
    open_ = false;
  }

  bool is_open() const { return open_; }
  /// After CloseMenu: what was written differs from the DIR menu (or there
  /// is none).
  bool differs() const { return FileGuard::Differs(menu_); }
  /// The temporary menu file is made (in a dry run: would be) by now.
  bool work_file_made() const { return menu_.file != nullptr || menu_.differs; }
  /// The first write or close error of the menu file.
  int error() const { return menu_.error; }
  const std::string& menu_path() const { return menu_path_; }
  const std::string& temp_name() const { return menu_.name; }
  const ColourScheme& scheme() const { return scheme_; }
  const std::string& centred_name() const { return centred_name_; }
  double total_files() const { return total_files_; }
  double total_bytes() const { return total_bytes_; }

 private:
  Platform& platform_;
  FileGuard& guard_;
  ProgressScreen& screen_;
  OutFile menu_;
  std::string menu_path_;
  std::string temp_menu_name_;
  std::string centred_name_;
  ColourScheme scheme_;
  double total_files_ = 0;
  double total_bytes_ = 0;
  double subtotal_files_ = 0;
  double subtotal_bytes_ = 0;
  /// The DIR menu already holds what was written (see CloseMenu).
  bool unchanged_ = false;
  bool open_ = false;
  /// The directory line being written, kept from line to line.
  std::string line_;
};

}  // namespace kalvo
