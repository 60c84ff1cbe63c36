// Reading the conference configuration file line by line, and writing
// each line to NEWCFG: copied, or rebuilt with the stamp and counts of
// this run.
#include "common/text_helpers.h"
#include "generator/dir_entry.h"
#include "generator/generator.h"
#include "generator/header_text.h"
#include "generator/menu_text.h"

namespace kalvo {

bool Generator::ConfigAtEnd() { return config_read_error_ != 0 || config_->AtEnd(); }

bool Generator::ReadConfigLine(std::string* line) {
  int error = Guarded([&] {
    int result = config_->ReadLine(line);
    if (result == dos::kInputPastEnd) {
      line->clear();  // a missing line reads as empty
      return 0;
    }
    return result;
  });
  if (error == 0) return true;
  // Without the whole file the configuration file must stay as it is.
  ClearError();
  config_read_error_ = error;
  ShowRowError("** ERR: FILE " + config_name_ + " ON READ" + std::to_string(error));
  return false;
}

void Generator::WriteNewConfigLine(std::string_view line) {
  WriteTo(new_config_, line);
  WriteTo(new_config_, "\r\n");
}

void Generator::ReadBoardName() {
  if (!ReadConfigLine(&line_)) EndRunEarly();
  WriteNewConfigLine(line_);
  board_name_ = std::string(TrimRight(TrimLeft(line_)).substr(0, 77));
  centred_name_ = CentreBoardName(board_name_);
}

void Generator::ReadMenuLine() {
  if (!ReadConfigLine(&line_)) EndRunEarly();
  WriteNewConfigLine(line_);
  std::size_t comma = line_.find(',');
  if (comma == std::string::npos) {
    p_.sound.Beep();
    p_.console.Print("ERROR! HEADER PATH INFO MISSING IN CONFIG!");
    error_shown_ = true;
    UserShutdown(1);
  }
  menu_path_ = line_.substr(0, comma);
  header_path_ = line_.substr(comma + 1);
  temp_menu_name_ = menu_path_ + ".NEW";
}

void Generator::ProcessRecordLine() {
  if (!ReadConfigLine(&line_)) EndRunEarly();
  line_pending_ = true;
  if (!line_.empty() && line_[0] == ';') {
    PerformDirective(line_);
    WriteNewConfigLine(line_);
    line_pending_ = false;
    return;
  }
  DirectoryRecord record;
  if (!ParseDirectoryRecord(line_, &record)) {
    // Not a record (an empty line, or too few fields): kept as it stands.
    WriteNewConfigLine(line_);
    line_pending_ = false;
    return;
  }
  ProcessDirectoryRecord(record);
  WriteNewConfigLine(BuildRecordLine(record));
  line_pending_ = false;
}

void Generator::PerformDirective(const std::string& line) {
  char directive = line.size() > 1 ? line[1] : '\0';
  if (directive >= 'a' && directive <= 'z') directive = static_cast<char>(directive - 32);
  std::string_view text = line.size() > 2 ? std::string_view(line).substr(2) : std::string_view();
  MenuText menu(scheme_);
  switch (directive) {
    case 'S':
      WriteTo(menu_, menu.SubtotalLine(text, subtotal_files_, subtotal_bytes_));
      subtotal_files_ = 0;
      subtotal_bytes_ = 0;
      break;
    case 'M':
      WriteTo(menu_, menu.TextLine(text));
      break;
    case 'B':
      WriteTo(menu_, MenuText::BlankLine());
      break;
    case 'H':
      header_text_ = HeaderTextFromDirective(line);
      break;
    case '%':
      CopyIncludeFile(std::string(text));
      break;
    default:
      break;  // a comment
  }
}

void Generator::ProcessDirectoryRecord(DirectoryRecord& record) {
  ShowDirectoryRow(record);
  double files = 0;
  double bytes = 0;
  bool scanned = false;
  std::string stamp;
  std::string menu_description;
  dir_file_name_ = record.dir_file;
  int error = Guarded([&] { return p_.files.OpenRead(dir_file_name_, &dir_file_); });
  if (error != 0) {
    ClearError();
    ShowMissingRow();
    stamp = std::string(kNeverScannedStamp);
    menu_description = FitWidth(kMissingMarker, kDescriptionWidth);
  } else {
    if (backup_ && record.number > 0) BackupDirFile(record);
    ShowStatus("                              Processing...                ", 17, 7);
    stamp = DirFileStamp(dir_file_name_);
    if (force_ || StampIsNewer(stamp, record.stamp)) {
      scanned = true;
      CountDirFile(&files, &bytes);
    } else {
      files = record.files;
      bytes = record.bytes;
    }
    ShowCounts(files, bytes);
    if (dir_file_) {
      int close_error = dir_file_->Close();
      dir_file_.reset();
      if (close_error != 0) HandleFileError(close_error);
    }
    if (error_flag_) {
      int failed = error_number_;
      ClearError();
      ShowRowError("** ERR: FILE " + dir_file_name_ +
                   " ON CLOSE /R1000 ercd=" + std::to_string(failed));
      EndRunEarly();
    }
    menu_description = FitWidth(record.description, kDescriptionWidth);
  }
  EndDirectoryRow();

  WriteTo(menu_, MenuText(scheme_).DirectoryLine(record.number, menu_description, files, bytes));
  subtotal_files_ += files;
  subtotal_bytes_ += bytes;
  total_files_ += files;
  total_bytes_ += bytes;
  if (!menu_only_ && record.number != 0 && scanned)
    WriteHeaderFile(record, menu_description, files, bytes);

  record.stamp = stamp;
  record.files = files;
  record.bytes = bytes;
}

void Generator::CopyRestOfConfig() {
  if (!new_config_.file || !config_ || config_read_error_ != 0) return;
  if (line_pending_) {
    WriteNewConfigLine(line_);
    line_pending_ = false;
  }
  while (!config_->AtEnd()) {
    if (!ReadConfigLine(&line_)) return;
    WriteNewConfigLine(line_);
  }
}

}  // namespace kalvo
