// One conference of the configuration run: whether it is chosen and may be
// configured, its configuration file written from CNAMES and its directory
// list file, and its row of the table.
#include "autoconfig/autoconfig.h"
#include "autoconfig/config_lines.h"
#include "common/board_file_names.h"
#include "common/conference_selection.h"
#include "common/field_edit.h"
#include "common/temporary_file.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr int kNameColumn = 9;
constexpr int kFileColumn = 41;
constexpr int kDispositionColumn = 55;
/// A longer name would run into the file name column.
constexpr std::size_t kNameWidth = kFileColumn - kNameColumn;

/// The conference number right-aligned to end in column 7.
std::string NumberColumns(int number) { return RightAligned(number, 7); }

}  // namespace

bool AutoConfig::ConfigureConference(const ConferenceRecord& record) {
  if (!SelectionChooses(selection_, record.text)) {
    // The next row is printed over this one, so conferences that are not
    // chosen flash past on one row.
    console_.SetColor(12, 0);
    console_.Print(NumberColumns(record.number));
    PrintFrom(kNameColumn, "Not Selected for Configuration");
    console_.NewLine();
    console_.Locate(console_.row() - 1, 1);
    return true;
  }
  console_.SetColor(14, 0);
  PrintConferenceColumns(record);
  const std::string config_name = ConfigFileName(record.text);
  bool carry_on = true;
  if (record.menu_path.empty() || record.list_path.empty()) {
    console_.SetColor(2, 0);
    PrintFrom(kFileColumn, "Not Created");
    PrintFrom(kDispositionColumn, "No CNAMES Dir Structure  ");
    console_.NewLine();
    // "9999" chooses the conferences with directories: the empty blocks of
    // CNAMES are no concern of the report then.
    if (selection_ != "9999") {
      Note(record, config_name, FileOutcome::kNotCreated,
           "not created (no menu or directory list file in CNAMES)");
    }
  } else if (record.number != 0 && record.menu_path == cnames_->main_menu_path()) {
    console_.SetColor(4, 0);
    PrintFrom(kFileColumn, "Not Created");
    PrintFrom(kDispositionColumn, "Duplicate of MAIN");
    console_.NewLine();
    Note(record, config_name, FileOutcome::kNotCreated,
         "not created (its menu in CNAMES is the main board's)");
  } else if (!MayOverwrite(config_name)) {
    console_.SetColor(7, 0);
    PrintFrom(kFileColumn, config_name);
    PrintFrom(kDispositionColumn, "Pre-Existed / Bypassed   ");
    console_.NewLine();
    console_.SetColor(14, 0);
    Note(record, config_name, FileOutcome::kKept, "kept (it exists; the answer was N)");
  } else {
    console_.SetColor(14, 0);
    write_problem_.clear();
    const Written written = WriteConfigFile(record, config_name);
    if (written != Written::kStop) {
      PrintFrom(kFileColumn, config_name);
      PrintFrom(kDispositionColumn, "File Created.  OK!       ");
      console_.NewLine();
      ++created_count_;
      Note(record, config_name, FileOutcome::kWritten,
           write_problem_.empty() ? "written"
                                  : "written without its directories (" + write_problem_ + ")");
    } else {
      Note(record, config_name, FileOutcome::kNotCreated, "not created (" + write_problem_ + ")");
      record_.stopped = write_problem_;
    }
    carry_on = written == Written::kWhole;
  }
  FlushKeyboard(platform_);
  return carry_on;
}

void AutoConfig::PrintConferenceColumns(const ConferenceRecord& record) {
  console_.Print(NumberColumns(record.number));
  PrintFrom(kNameColumn, std::string_view(record.name).substr(0, kNameWidth));
  PrintFrom(kFileColumn, "");
}

bool AutoConfig::MayOverwrite(const std::string& config_name) {
  std::vector<DirEntry> found;
  if (files_.FindFiles(config_name, &found) != dos::kOk || found.empty()) return true;
  for (int hz = 300; hz <= 2200; hz += 55) platform_.sound.Tone(hz, 0.15);
  const int row = console_.row();
  console_.SetColor(12, 0);
  PrintFrom(kFileColumn, config_name);
  PrintFrom(kDispositionColumn, "Exists! Overwrite (Y/N)?");
  const bool yes = AskYesNo(platform_) == "Y";
  console_.Locate(row, kFileColumn);
  return yes;
}

AutoConfig::Written AutoConfig::WriteConfigFile(const ConferenceRecord& record,
                                                const std::string& config_name) {
  TemporaryFile temporary(files_, TemporaryNameOf(config_name));
  std::unique_ptr<DosFile> out;
  if (Failed(files_.OpenWrite(temporary.name(), &out))) {
    const int error = error_number_;
    ClearError();
    ShowRowError("NOT CREATED", "DOS FILE ERROR(1)-PGM ABORT..." + ConsoleNumber(error));
    write_problem_ = "error " + std::to_string(error) + " on " + temporary.name();
    return Written::kStop;
  }
  temporary.Created();
  out->WriteLine(OneLine(bbs_name_));
  out->WriteLine(OneLine(MenuLine(record.menu_path, header_path_)));
  const Written written = WriteDirectoryLines(record, *out);
  // Buffered writes report a failure (a full disk) here at the latest.
  int error = out->Commit();
  const int close_error = out->Close();
  out.reset();
  // A file that lacks directories is not put in the place of one.
  if (written == Written::kStop) return written;
  if (error == dos::kOk) error = close_error;
  if (error == dos::kOk) error = temporary.PutInPlaceOf(config_name);
  if (Failed(error)) {
    ClearError();
    ShowRowError("NOT CREATED", "DOS FILE ERROR(2) -PGM ABORT..." + ConsoleNumber(error));
    write_problem_ = "error " + std::to_string(error) + " on " + config_name;
    return Written::kStop;
  }
  return written;
}

AutoConfig::Written AutoConfig::WriteDirectoryLines(const ConferenceRecord& record, DosFile& out) {
  if (Failed(dir_list_.OpenDirList(files_, record.list_path))) {
    // The file keeps its two first lines and the run goes on.
    ShowRowError("** ERR: FILE ( " + record.list_path +
                 " ) ON OPEN:" + ConsoleNumber(error_number_));
    write_problem_ = "error " + std::to_string(error_number_) + " on " + record.list_path;
    ClearError();
    return Written::kWhole;
  }
  const std::int64_t count = dir_list_.DirListCount();
  for (std::int64_t i = 1; i <= count; ++i) {
    DirListRecord dir;
    if (Failed(dir_list_.ReadDirListRecord(i, &dir))) {
      ShowRowError("** ERR: FILE ( " + record.list_path +
                   " ) ON READ:" + ConsoleNumber(error_number_));
      write_problem_ = "error " + std::to_string(error_number_) + " reading " + record.list_path;
      ClearError();
      dir_list_.CloseDirList();
      return Written::kStop;
    }
    out.WriteLine(NewRecordLine(i, dir.dir_path, dir.description));
  }
  out.WriteLine(UploadRecordLine(count, record.upload_path, record.name));
  if (Failed(dir_list_.CloseDirList())) {
    // The file is whole; the run stops.
    ShowRowError("** ERR: FILE ( " + record.list_path +
                 " ) ON CLOSE:" + ConsoleNumber(error_number_));
    record_.stopped = "error " + std::to_string(error_number_) + " closing " + record.list_path;
    ClearError();
    return Written::kWholeStop;
  }
  return Written::kWhole;
}

}  // namespace kalvo
