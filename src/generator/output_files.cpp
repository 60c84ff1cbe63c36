// Writing the menu and the header files, loading the colour scheme, and
// copying included text into the menu.
#include "common/board_file_names.h"
#include "common/colour_file.h"
#include "common/text_helpers.h"
#include "generator/generator.h"
#include "generator/header_text.h"
#include "generator/menu_text.h"

namespace kalvo {

void Generator::WriteTo(OutFile& out, std::string_view bytes) {
  // After its first failure a file is known to be bad; its later writes
  // are dropped and the failure is reported when it is closed.
  if (!out.file || out.error != 0) return;
  int error = Guarded([&] { return out.file->Write(bytes); });
  if (error != 0) {
    ClearError();
    out.error = error;
  }
}

void Generator::CloseOutFile(OutFile& out, bool commit) {
  if (!out.file) return;
  if (commit && out.error == 0) {
    int error = Guarded([&] { return out.file->Commit(); });
    if (error != 0) {
      ClearError();
      out.error = error;
    }
  }
  int error = out.file->Close();
  out.file.reset();
  if (error != 0 && out.error == 0) {
    HandleFileError(error);
    ClearError();
    out.error = error;
  }
}

void Generator::WriteMenuTop() {
  WriteTo(menu_, "@X00");
  LoadMenuColours();
  if (scheme_.clear_screen) WriteTo(menu_, "@X07@CLS@@XFF");
  WriteTo(menu_, MenuText(scheme_).Top(centred_name_));
}

void Generator::LoadMenuColours() {
  std::string name = colour_file_name_;
  for (;;) {
    // A key the file lacks has no code and becomes "@X07" in the check.
    ColourScheme read;
    int error = Guarded([&] { return ReadColourFile(p_.files, name, &read); });
    if (error == 0) {
      scheme_ = read;
      return;
    }
    ClearError();
    if (UpperAscii(name) == kDefaultColourFile) {
      scheme_ = ColourScheme();
      scheme_.codes[kBoxTop] = "@X17";
      scheme_.codes[kBbsName] = "@X47";
      scheme_.codes[kBoxTitles] = "@X37";
      return;
    }
    name = kDefaultColourFile;
  }
}

void Generator::WriteHeaderFile(const DirectoryRecord& record, std::string_view description,
                                double files, double bytes) {
  OutFile header;
  header.name = header_path_ + HeaderFileName(conference_, record.number);
  int error = Guarded([&] { return p_.files.OpenWrite(header.name, &header.file); });
  ++headers_written_;
  if (error != 0) {
    ClearError();
    ShowRowError("** ERR: FILE " + header.name + " ON OPEN!  ERR:" + std::to_string(error));
    EndRunEarly();
  }
  // Announced once it is created, so the text after a wait for a locked
  // header file says what is being written.
  ShowStatus("                      Writing: " + header.name, 0, 7);
  HeaderFacts facts;
  facts.centred_name = centred_name_;
  facts.number = record.number;
  facts.description = description;
  facts.files = files;
  facts.bytes = bytes;
  facts.now = p_.clock.Now();
  facts.header_text = header_text_;
  WriteTo(header, HeaderFileText(scheme_, facts));
  // A header file is rewritten in place, so it needs no commit before a
  // rename; committing each would make a forced run wait on the disk.
  CloseOutFile(header, false);
  if (header.error != 0) {
    ShowRowError("** ERR: FILE " + header.name + " ON CLOSE " + std::to_string(header.error));
  }
}

void Generator::CopyIncludeFile(const std::string& path) {
  // This open alone is outside the error policy: whatever fails, the file
  // is just unavailable.
  std::unique_ptr<DosFile> include;
  int error = path.empty() ? 0 : p_.files.OpenRead(path, &include);
  if (include) {
    std::string_view line;
    for (;;) {
      int result = include->ReadLineView(&line);
      if (result == dos::kInputPastEnd) break;
      if (result != 0) {
        error = result;
        break;
      }
      WriteTo(menu_, line);
      WriteTo(menu_, "\r\n");
      if (include->AtEnd()) break;
    }
    include.reset();
  }
  if (path.empty() || error != 0) {
    p_.sound.Beep();
    error_shown_ = true;
    ShowStatus("Error: (" + path + ") File Unavailable. REASON: " + std::to_string(error), 4, 7);
    p_.ReadingPause(4);
    DrainKeys();
  }
}

}  // namespace kalvo
