// Writing one DIR header file: created under the error policy, announced,
// written in one piece and closed without a commit.
#include "generator/header_writer.h"

#include "common/board_file_names.h"
#include "generator/header_text.h"

namespace kalvo {

bool HeaderWriter::WriteHeaderFile(const DirectoryRecord& record, std::string_view description,
                                   double files, double bytes) {
  OutFile header;
  header.name = header_path_ + HeaderFileName(conference_, record.number);
  int error = guard_.Guarded([&] { return p_.files.OpenWrite(header.name, &header.file); });
  ++headers_written_;
  if (error != 0) {
    guard_.ClearError();
    p_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE " + header.name + " ON OPEN!  ERR:" + std::to_string(error));
    return false;
  }
  // Announced once it is created, so the text after a wait for a locked
  // header file says what is being written.
  screen_.ShowStatus("                      Writing: " + header.name, 0, 7);
  HeaderFacts facts;
  facts.centred_name = menu_.centred_name();
  facts.number = record.number;
  facts.description = description;
  facts.files = files;
  facts.bytes = bytes;
  facts.now = p_.clock.Now();
  facts.header_text = header_text_;
  guard_.WriteTo(header, HeaderFileText(menu_.scheme(), facts));
  // A header file is rewritten in place, so it needs no commit before a
  // rename; committing each would make a forced run wait on the disk.
  guard_.CloseOutFile(header, false);
  if (header.error != 0) {
    p_.files.ReportFailure(header.error);
    screen_.ShowRowError("** ERR: FILE " + header.name + " ON CLOSE " +
                         std::to_string(header.error));
  }
  return true;
}

}  // namespace kalvo
