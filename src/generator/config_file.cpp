// What each line of the configuration file does: the board name, the menu
// and header paths, the directives, and the directory records, each
// written back to NEWCFG with the stamp and counts of this run.
#include "common/dir_entry.h"
#include "common/text_helpers.h"
#include "generator/generator.h"
#include "generator/header_text.h"
#include "generator/menu_text.h"

namespace kalvo {

// The line goes to NEWCFG before it is trimmed and cut, so the 77-character limit affects the
// menu's copy of the name only.
void Generator::ReadBoardName() {
  if (!config_.ReadConfigLine()) EndRunEarly();
  const std::string& line = config_.line();
  config_.CopyConfigLine();
  menu_.SetBoardName(std::string(TrimRight(TrimLeft(line)).substr(0, 77)));
}

void Generator::ReadMenuLine() {
  if (!config_.ReadConfigLine()) EndRunEarly();
  const std::string& line = config_.line();
  config_.CopyConfigLine();
  std::size_t comma = line.find(',');
  // Only the first comma splits the line: "A,B,C" gives the menu path "A" and the header
  // destination "B,C". The split relies on UserShutdown not returning, since without a comma both
  // parts would be the whole line.
  if (comma == std::string::npos) {
    platform_.sound.Beep();
    platform_.console.Print("ERROR! HEADER PATH INFO MISSING IN CONFIG!");
    screen_.NoteErrorShown();
    UserShutdown(1);
  }
  menu_.SetMenuPath(line.substr(0, comma));
  headers_.SetDestination(line.substr(comma + 1), name_text_);
}

// Handles one line, which is a directive, a directory record or neither. Each of the three paths
// puts one line into NEWCFG, so the file keeps its order and its comments.
void Generator::ProcessRecordLine() {
  if (!config_.ReadConfigLine()) EndRunEarly();
  config_.HoldLine();
  const std::string& line = config_.line();
  if (!line.empty() && line[0] == ';') {
    PerformDirective(line);
    config_.CopyConfigLine();
    return;
  }
  if (!ParseDirectoryRecord(line, &record_)) {
    // Not a record (an empty line, or too few fields): kept as it stands.
    config_.CopyConfigLine();
    return;
  }
  ProcessDirectoryRecord(record_);
  // Built only now because ProcessDirectoryRecord changes the stamp and counts in record_. The
  // member string is cleared first, as AppendRecordLine adds to what is there.
  record_line_.clear();
  AppendRecordLine(record_line_, record_);
  config_.WriteNewConfigLine(record_line_);
}

void Generator::PerformDirective(const std::string& line) {
  // A lone ";" gives '\0' and so counts as a comment; lower-case letters work too, ";s" being read
  // as ";S".
  char directive = line.size() > 1 ? line[1] : '\0';
  if (directive >= 'a' && directive <= 'z') directive = static_cast<char>(directive - 32);
  std::string_view text = line.size() > 2 ? std::string_view(line).substr(2) : std::string_view();
  switch (directive) {
    case 'S':
      menu_.WriteSubtotalLine(text);
      break;
    case 'M':
      menu_.WriteTextLine(text);
      break;
    case 'B':
      menu_.WriteBlankLine();
      break;
    case 'H':
      // Unlike the other directives, this one passes on the whole line, with its ";H".
      headers_.SetHeaderText(HeaderTextFromDirective(line));
      break;
    case '%':
      menu_.CopyIncludeFile(std::string(text));
      break;
    default:
      break;  // a comment
  }
}

// Does its work once: later calls return as soon as scan_ exists, and a thread count of 0 or less
// leaves every DIR file to the main thread.
void Generator::StartScanAhead(std::size_t records_done) {
  if (scan_ || scan_threads_ <= 0) return;
  ScanAheadPlan plan;
  plan.config_name = config_name_;
  plan.force = force_;
  plan.backup = backup_;
  for (const std::string& path : {config_name_, menu_.menu_path()}) {
    // Keeps the name after the last separator: "C:\BBS\DIR.LST" is cut at 6 and gives "DIR.LST". A
    // path without a separator is taken whole.
    std::size_t cut = path.find_last_of("\\/:");
    plan.own_names.push_back(UpperAscii(path.substr(cut == std::string::npos ? 0 : cut + 1)));
  }
  plan.threads = scan_threads_;
  plan.pieces = RunPiecePlan();
  plan.records_done = records_done;
  scan_ = std::make_unique<ScanAhead>(platform_.files, std::move(plan));
}

void Generator::CheckAfterDirFile() {
  if (!guard_.error_flag()) return;
  // Read before ClearError, because the report and the row text still need the number.
  int failed = guard_.error_number();
  guard_.ClearError();
  platform_.files.ReportFailure(failed);
  screen_.ShowRowError("** ERR: FILE " + dir_file_name_ +
                       " ON CLOSE /R1000 ercd=" + std::to_string(failed));
  EndRunEarly();
}

namespace {

/// `text` cut or padded to the description's width, in `out`'s buffer.
void FitInto(std::string& out, std::string_view text) {
  out.assign(text.substr(0, kDescriptionWidth));
  out.resize(kDescriptionWidth, ' ');
}

}  // namespace

// The record's stamp and counts come from a worker, from a failed open or from a scan here. All
// three paths set the same locals, then share the menu, header and record steps at the end.
void Generator::ProcessDirectoryRecord(DirectoryRecord& record) {
  ++records_seen_;
  if (!menu_only_ && record.number != 0) headers_.NoteDirectory(record.number);
  screen_.ShowDirectoryRow(record);
  double files = 0;
  double bytes = 0;
  bool scanned = false;
  std::string stamp;
  std::string& menu_description = menu_description_;
  dir_file_name_ = record.dir_file;
  const std::string_view processing = "                              Processing...                ";
  ScanResult ahead;
  if (scan_ && scan_->Take(record, &ahead, [this] { platform_.keyboard.ServiceNow(); })) {
    // A worker opened, stamped, counted and closed the DIR file: what is
    // left is what the lines below do after a successful scan.
    screen_.ShowStatus(processing, 17, 7);
    stamp = std::move(ahead.stamp);
    scanned = ahead.counted;
    files = scanned ? ahead.files : record.files;
    bytes = scanned ? ahead.bytes : record.bytes;
    screen_.ShowCounts(files, bytes);
    CheckAfterDirFile();
    FitInto(menu_description, record.description);
  } else if (const int error = guard_.Guarded(
                 [&] { return platform_.files.OpenRead(dir_file_name_, &dir_file_); })) {
    // A flag left set would be found by CheckAfterDirFile at a later record and end the run over
    // one missing file.
    guard_.ClearError();
    // The menu says {missing}; the log says which file, and where on Linux.
    platform_.files.ReportWarning(
        error, "directory " + std::to_string(record.number) + " is shown as {missing}");
    screen_.ShowMissingRow();
    // This stamp sorts below every real one. Files and bytes stay 0, and scanned stays false, so
    // no header is written.
    stamp = std::string(kNeverScannedStamp);
    FitInto(menu_description, kMissingMarker);
  } else {
    if (backup_ && record.number > 0) BackupDirFile(record);
    screen_.ShowStatus(processing, 17, 7);
    stamp = DirFileStamp(dir_file_name_);
    if (force_ || StampIsNewer(stamp, record.stamp)) {
      scanned = true;
      // The workers take the records after this one.
      StartScanAhead(records_seen_);
      CountDirFile(&files, &bytes);
    } else {
      // An unchanged DIR file keeps the counts of its record and, with scanned false, its header
      // file is left alone.
      files = record.files;
      bytes = record.bytes;
    }
    screen_.ShowCounts(files, bytes);
    if (dir_file_) {
      int close_error = dir_file_->Close();
      // Let go before the error is handled, so no closed file stays in dir_file_;
      // CheckAfterDirFile then looks at the guard's flag.
      dir_file_.reset();
      if (close_error != 0) guard_.HandleFileError(close_error);
    }
    CheckAfterDirFile();
    FitInto(menu_description, record.description);
  }
  screen_.EndDirectoryRow();
  if (dry_run_ && scanned) {
    plan_.Add(PlannedChange::kRescan, platform_.files.WithLinuxPath(record.dir_file),
              "directory " + std::to_string(record.number));
  }

  menu_.WriteDirectoryLine(record.number, menu_description, files, bytes);
  if (!menu_only_ && record.number != 0 && scanned &&
      !headers_.WriteHeaderFile(record, menu_description, files, bytes)) {
    EndRunEarly();
  }

  // Stored last, since the steps above still compare with or fall back on the old values.
  record.stamp = stamp;
  record.files = files;
  record.bytes = bytes;
}

}  // namespace kalvo
