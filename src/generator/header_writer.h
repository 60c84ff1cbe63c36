// The DIR header files of a run, one for each directory that was scanned,
// in the header path from the configuration file.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "common/directory_record.h"
#include "common/dry_run_report.h"
#include "generator/file_guard.h"
#include "generator/header_text.h"
#include "generator/menu_writer.h"
#include "generator/progress_screen.h"
#include "platform/platform.h"

namespace kalvo {

class HeaderWriter {
 public:
  /// The header files show the board name and use the colour scheme of
  /// `menu`.
  HeaderWriter(Platform& platform, FileGuard& guard, ProgressScreen& screen, const MenuWriter& menu)
      : platform_(platform), guard_(guard), screen_(screen), menu_(menu) {}

  /// The folder the header files go to (it ends in a backslash) and the
  /// conference text their names carry (NameTextOfConfig).
  void SetDestination(std::string header_path, std::string name_text) {
    header_path_ = std::move(header_path);
    name_text_ = std::move(name_text);
    // The names noted for another destination are other files.
    owner_noted_.reset();
    other_owners_.clear();
  }
  /// The text of the last ";H" directive, shown above the box of every
  /// header file written after it.
  void SetHeaderText(std::string header_text) { header_text_ = std::move(header_text); }

  /// Writes the header file of one directory. Returns false when it could
  /// not be created (reported): the run then ends early.
  bool WriteHeaderFile(const DirectoryRecord& record, std::string_view description, double files,
                       double bytes);
  /// A dry run: WriteHeaderFile only adds to `report` the header files it
  /// would create or replace.
  void SetDryRun(DryRunReport* report) { dry_run_ = report; }
  /// Counts the header files tried, also those that failed.
  int headers_written() const { return headers_written_; }
  /// A directory of the run that has a header file, written or not: two
  /// whose numbers give one name (1 and 1001 end in the same three
  /// digits) would overwrite each other's header, which a warning after
  /// the run says.
  void NoteDirectory(int number);

 private:
  Platform& platform_;
  FileGuard& guard_;
  ProgressScreen& screen_;
  const MenuWriter& menu_;
  /// The directory that each header name of the run belongs to. The names
  /// of one destination differ only in the directory's text (DirectoryText),
  /// so they are kept by that text, without building each name: one of
  /// three digits in the slot of its value, any other (from a negative
  /// number) in the map.
  std::array<int, 1000> owner_of_digits_{};
  std::bitset<1000> owner_noted_;
  std::map<std::string, int> other_owners_;
  std::string header_path_;
  std::string name_text_;
  std::string header_text_;
  int headers_written_ = 0;
  DryRunReport* dry_run_ = nullptr;
  /// The dry run's WriteHeaderFile: reads the file, changes nothing.
  bool PlanHeaderFile(const std::string& name, const std::string& text);
  HeaderFacts Facts(const DirectoryRecord& record, std::string_view description, double files,
                    double bytes) const;
};

}  // namespace kalvo
