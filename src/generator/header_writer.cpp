// Writing one DIR header file: locked under the error policy, announced,
// and written in one piece under a temporary name that takes its place,
// unless the file already holds those bytes.
#include "generator/header_writer.h"

#include "common/board_file_names.h"
#include "common/text_helpers.h"
#include "generator/header_text.h"
#include "generator/replacing_file.h"

namespace kalvo {

bool HeaderWriter::WriteHeaderFile(const DirectoryRecord& record, std::string_view description,
                                   double files, double bytes) {
  const std::string name = header_path_ + HeaderFileName(name_text_, record.number);
  if (dry_run_ != nullptr) {
    ++headers_written_;
    return PlanHeaderFile(name,
                          HeaderFileText(menu_.scheme(), Facts(record, description, files, bytes)));
  }
  ReplacingFile header(platform_.files, guard_, name,
                       header_path_ + HeaderTemporaryName(name_text_, record.number));
  int error = header.Lock();
  ++headers_written_;
  HeaderFacts facts;
  std::string text;
  if (error == 0) {
    facts = Facts(record, description, files, bytes);
    text = HeaderFileText(menu_.scheme(), facts);
    // A header that already reads so (a rerun within the same minute, or
    // nothing changed but the stamp) stays as it is.
    if (header.OlderFileHolds(text)) {
      screen_.ShowStatus("                      Writing: " + name, 0, 7);
      return true;
    }
    error = header.CreateTemporary();
  }
  if (error != 0) {
    guard_.ClearError();
    platform_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE " + name + " ON OPEN!  ERR:" + std::to_string(error));
    return false;
  }
  // Announced once it is created, so the text after a wait for a locked
  // header file says what is being written.
  screen_.ShowStatus("                      Writing: " + name, 0, 7);
  guard_.WriteTo(header.out(), text);
  error = header.Finish();
  guard_.ClearError();
  if (error != 0) {
    platform_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE " + name + " ON CLOSE " + std::to_string(error));
  }
  return true;
}

HeaderFacts HeaderWriter::Facts(const DirectoryRecord& record, std::string_view description,
                                double files, double bytes) const {
  HeaderFacts facts;
  facts.centred_name = menu_.centred_name();
  facts.number = record.number;
  facts.description = description;
  facts.files = files;
  facts.bytes = bytes;
  facts.now = platform_.clock.Now();
  facts.header_text = header_text_;
  return facts;
}

bool HeaderWriter::PlanHeaderFile(const std::string& name, const std::string& text) {
  // Opened to read as the real run's writer lock would be taken, and let
  // go at once: a lock, a folder in its place or a missing folder fail
  // here as they would there.
  std::unique_ptr<DosFile> older;
  int error = guard_.Guarded([&] { return platform_.files.OpenRead(name, &older); });
  guard_.ClearError();
  older.reset();
  if (error == dos::kFileNotFound) {
    dry_run_->Add(PlannedChange::kCreate, platform_.files.WithLinuxPath(name));
    return true;
  }
  if (error != 0) {
    platform_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE " + name + " ON OPEN!  ERR:" + std::to_string(error));
    return false;
  }
  if (!platform_.files.FileHoldsBytes(name, text))
    dry_run_->Add(PlannedChange::kReplace, platform_.files.WithLinuxPath(name));
  return true;
}

void HeaderWriter::NoteDirectory(int number) {
  const std::string text = DirectoryText(number);
  int owner = number;
  if (text.size() == 3 && text.find_first_not_of("0123456789") == std::string::npos) {
    const std::size_t slot =
        static_cast<std::size_t>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
    if (!owner_noted_.test(slot)) {
      owner_noted_.set(slot);
      owner_of_digits_[slot] = number;
      return;
    }
    owner = owner_of_digits_[slot];
  } else {
    owner = other_owners_.emplace(text, number).first->second;
  }
  if (owner == number) return;
  const std::string name = header_path_ + HeaderFileName(name_text_, number);
  const std::string where = platform_.files.WithLinuxPath(name);
  platform_.files.AddDiagnostic(
      "warning: directories " + std::to_string(owner) + " and " + std::to_string(number) +
      " share the header file " + where +
      ": their numbers end in the same three digits, so the header of the "
      "later one replaces that of the earlier one");
}

}  // namespace kalvo
