// The run of the list builder: the configuration file, the settings
// summary, the entries in file order, and the two ways a run ends.
#include <algorithm>

#include "common/text_helpers.h"
#include "listbuild/list_builder.h"

namespace kalvo {

int ListBuilder::Run(const std::string& command_tail, const ListOptions& options) {
  options_ = options;
  try {
    RunSteps(command_tail);
  } catch (const RunAborted&) {
    return kExitAborted;
  } catch (...) {
    // Ctrl-C and the like: the old list stays, as after an abort.
    try {
      DropAll();
    } catch (...) {
    }
    throw;
  }
  return io_failed_ ? kExitFileErrors : kExitOk;
}

void ListBuilder::RunSteps(const std::string& command_tail) {
  Console& console = platform_.console;
  // The DIR files stream through in large reads, as the list goes out in
  // large writes: a board's DIR files may hold hundreds of megabytes.
  platform_.files.SetReadBlockBytes(kReadBlockBytes);
  console.SetColor(7, 0);
  console.ClearWindow();
  settings_ = ListSettings{};
  dir_heading_.clear();
  list_identified_ = false;
  config_name_ = UpperAscii(TrimLeft(command_tail));
  new_files_.reset();
  if (!options_.error.empty()) {
    Say("KLVList ERROR: " + options_.error);
    Beep();
    AbortRun();
  }

  Say("KLVList: OPENing/Processing CONFIGURATION FILE...");
  bool have_entry = ReadListSettings();
  RefuseListAmongInputs();
  if (options_.new_files_only()) PrintNewFilesCutoff();

  if (int error = list_.Open(platform_.files, settings_.out_file, options_.utf8); error != 0) {
    HandleFileError(error);
    Say("KLVLIST ERROR: OUTFILE(" + settings_.out_file + ") File Could NOT be OPENED!");
    Beep();
    AbortRun();
  }
  IdentifyList();
  if (!settings_.top_file.empty()) CopyFileToList(settings_.top_file);

  while (have_entry) {
    // The entry is copied: reading the next line reuses the file's buffer.
    const std::string entry = entry_;
    ProcessEntry(entry);
    have_entry = ReadEntryLine();
  }

  if (!settings_.bottom_file.empty()) {
    Say("About to add the BOTFILE=" + settings_.bottom_file);
    CopyFileToList(settings_.bottom_file);
  } else {
    Say("No BOTFILE requested...");
  }
  if (new_files_) PrintNewFilesReport();
  CloseAll();
}

bool ListBuilder::ReadListSettings() {
  if (int error = platform_.files.OpenRead(config_name_, &config_); error != 0) {
    HandleFileError(error);
    Say("KLVList ERROR: Could not OPEN (" + config_name_ + ") Configuration File...");
    Beep();
    AbortRun();
  }
  bool have_entry = false;
  while (ReadEntryLine()) {
    if (!ApplySettingsLine(entry_, &settings_)) {
      have_entry = true;
      break;
    }
  }
  if (!options_.out_file.empty()) settings_.out_file = options_.out_file;
  PrintSettings();
  return have_entry;
}

void ListBuilder::PrintSettings() {
  Say("KLVList: Parameter Settings for this run are:");
  Say(std::string("HEADERS=") + (settings_.headers ? "YES" : "NO "));
  Say(std::string("UPBYREC=") + (settings_.uploaded_by ? "YES" : "NO "));
  Say("TOPFILE=" + (settings_.top_file.empty() ? std::string("NONE") : settings_.top_file));
  if (settings_.out_file.empty()) {
    Say("OUTFILE=No OUTFILE was Specified in " + config_name_ + " !! This is REQUIRED!");
    Beep();
    AbortRun();
  }
  Say("OUTFILE=" + settings_.out_file);
  Say("BOTFILE=" + (settings_.bottom_file.empty() ? std::string("NONE") : settings_.bottom_file));
}

bool ListBuilder::ReadEntryLine() {
  if (config_ == nullptr) return false;
  std::string_view line;
  int error = config_->ReadLineView(&line);
  if (error == dos::kInputPastEnd) return false;
  if (error != 0) {
    // A configuration file that cannot be read further ends like one that
    // ended here.
    HandleFileError(error);
    return false;
  }
  entry_.assign(line);
  return true;
}

void ListBuilder::ProcessEntry(const std::string& entry) {
  if (entry.empty()) return;
  if (entry.size() >= 3 && UpperAscii(std::string_view(entry).substr(0, 3)) == "/M:") {
    CopyFileToList(entry.substr(3));
    return;
  }
  std::unique_ptr<DosFile> dir_file;
  if (int error = OpenInput(entry, &dir_file); error != 0) {
    HandleFileError(error);
    Say("KLVList ERROR: DirFilename(" + entry + ") File not found");
    Beep();
    AbortRun();
  }
  AddDirFile(entry, std::move(dir_file));
}

void ListBuilder::RefuseListAmongInputs() {
  RefuseListAs(config_name_);
  RefuseListAs(settings_.top_file);
  RefuseListAs(settings_.bottom_file);
}

void ListBuilder::IdentifyList() {
  list_identities_.clear();
  for (const std::string& name :
       {settings_.out_file, ListWriter::TemporaryName(settings_.out_file)}) {
    FileIdentity identity;
    if (platform_.files.IdentifyFile(name, &identity)) list_identities_.push_back(identity);
  }
  list_identified_ = true;
}

void ListBuilder::RefuseListAs(const std::string& input) {
  if (input.empty()) return;
  const std::string& list = settings_.out_file;
  bool is_list = false;
  if (list_identified_) {
    FileIdentity identity;
    is_list = platform_.files.IdentifyFile(input, &identity) &&
              std::find(list_identities_.begin(), list_identities_.end(), identity) !=
                  list_identities_.end();
  } else {
    is_list = platform_.files.SameFile(input, list) ||
              platform_.files.SameFile(input, ListWriter::TemporaryName(list));
  }
  if (is_list) RefuseList(input);
}

int ListBuilder::OpenInput(std::string_view name, std::unique_ptr<DosFile>* file) {
  const int error = platform_.files.OpenRead(name, file);
  if (error != 0) {
    RefuseListAs(std::string(name));
    return error;
  }
  if (std::find(list_identities_.begin(), list_identities_.end(), (*file)->identity()) !=
      list_identities_.end()) {
    file->reset();
    RefuseList(name);
  }
  return 0;
}

void ListBuilder::RefuseList(std::string_view input) {
  Say("KLVLIST ERROR: OUTFILE(" + settings_.out_file + ") is also an INPUT file (" +
      std::string(input) + ")! Refused...");
  Beep();
  AbortRun();
}

void ListBuilder::AbortRun() {
  Say("Program: KLVList  ABORTED...");
  DropAll();
  throw RunAborted{};
}

void ListBuilder::CloseAll() {
  config_.reset();
  bool replaced = false;
  if (int error = list_.Commit(&replaced); error != 0) HandleFileError(error);
  if (!replaced) {
    Say("KLVLIST ERROR: OUTFILE(" + settings_.out_file + ") NOT CHANGED! New list incomplete...");
  }
}

void ListBuilder::DropAll() {
  config_.reset();
  list_.Discard();
}

void ListBuilder::HandleFileError(int error) {
  error_flag_ = true;
  error_number_ = error;
  // Any error message makes the run's status a failure, also when the run
  // goes on past the file (a header, top or /M: file bypassed).
  io_failed_ = true;
  platform_.files.ReportFailure(error);
  Console& console = platform_.console;
  if (progress_open_) {
    // The message needs a line of its own; the progress line shows the
    // count so far and is printed again below the message.
    ShowDirCount();
    console.NewLine();
    progress_open_ = false;
    progress_broken_ = true;
  }
  console.PrintLine("Er code=" + ConsoleNumber(error));
}

void ListBuilder::Say(std::string_view text) { platform_.console.PrintLine(text); }

void ListBuilder::Beep() { platform_.sound.Beep(); }

}  // namespace kalvo
