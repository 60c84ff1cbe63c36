/*
 * Turns a colour scheme into the text of a colour file and back. Reading hands each line to
 * ApplyColourLine, which stores codes unchecked, and runs CheckSchemeCodes once at the end, so a
 * scheme may hold invalid codes until then. Writing goes to a temporary file that takes the real
 * name only after the write, commit and close have succeeded. Both directions take their keys from
 * kColourKeys.
 */
#include "common/colour_file.h"

#include <cstdio>
#include <memory>

#include "common/colour_code.h"
#include "common/temporary_file.h"
#include "common/text_helpers.h"

namespace kalvo {

// Indexed by ColourElement, so the order must follow the enum; two swapped keys would exchange
// those elements' colours in existing files.
const std::array<std::string_view, kColourElementCount> kColourKeys = {
    "BOXTOP", "BBSNAME", "BOXTITLES", "DIRNUMBER", "DESCRIPTION", "FILES",
    "BYTES",  ";M",      ";S",        "BOXBOTTOM", "TOTALS"};

void ApplyColourLine(std::string_view line, ColourScheme* scheme) {
  std::size_t equals = line.find('=');
  // At least four characters must follow the sign: BOXTOP=@X1F has 11 characters with the sign at
  // 6, and 11 - 6 - 1 = 4. A shorter value leaves the code as it was.
  if (equals != std::string_view::npos && line.size() - equals - 1 >= 4) {
    // Trailing blanks stay in the key: "BOXTOP =" names no element.
    std::string key = UpperAscii(TrimLeft(line.substr(0, equals)));
    for (int element = 0; element < kColourElementCount; ++element) {
      if (key == kColourKeys[element]) {
        scheme->codes[element] = std::string(line.substr(equals + 1, 4));
      }
    }
  }
  if (UpperAscii(line).find("CLEAR ") != std::string::npos) scheme->clear_screen = true;
  // Only the upper-case word switches the box characters off.
  if (line.find("NOBOXCHAR") != std::string_view::npos) scheme->box_chars = false;
}

void CheckSchemeCodes(ColourScheme* scheme) {
  for (std::string& code : scheme->codes) {
    if (!CheckColourCode(code)) code = kFallbackColourCode;
  }
}

int ReadColourFile(DosFile& file, ColourScheme* scheme) {
  scheme->clear_screen = false;
  scheme->box_chars = true;
  int error = 0;
  std::string line;
  while ((error = file.ReadLine(&line)) == 0) ApplyColourLine(line, scheme);
  CheckSchemeCodes(scheme);
  // Reaching the end of the file is how the loop normally stops, so that error counts as success.
  return error == dos::kInputPastEnd ? 0 : error;
}

int ReadColourFile(DosFiles& files, std::string_view path, ColourScheme* scheme) {
  std::unique_ptr<DosFile> file;
  int error = files.OpenRead(path, &file);
  if (error != 0) return error;
  error = ReadColourFile(*file, scheme);
  file->Close();
  return error;
}

std::string ColourFileText(const ColourScheme& scheme, const DateTime& now) {
  char stamp[40];
  // The remainders hold each number to the digits of its field.
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d AT %02d:%02d", now.month % 100, now.day % 100,
                now.year % 10000, now.hour % 100, now.minute % 100);
  std::string text = "Created by KVColor ";
  text += stamp;
  text += "\r\nKALVO13\r\n";
  // The blank after the word is needed: ApplyColourLine looks for "CLEAR " including it.
  if (scheme.clear_screen) text += "CLEAR \r\n";
  if (!scheme.box_chars) text += "NOBOXCHAR\r\n";
  for (int element = 0; element < kColourElementCount; ++element) {
    text += kColourKeys[element];
    text += '=';
    text += scheme.codes[element];
    text += "\r\n";
  }
  return text;
}

int WriteColourFile(DosFiles& files, std::string_view path, const ColourScheme& scheme,
                    const DateTime& now) {
  // Written whole under a temporary name first, so an older file stays as
  // it was until the new one takes its place; Ctrl-C or a failure leaves
  // no part of the new one lying about.
  TemporaryFile temporary(files, TemporaryNameOf(path));
  std::unique_ptr<DosFile> file;
  int error = files.OpenWrite(temporary.name(), &file);
  if (error != dos::kOk) return error;
  temporary.Created();
  error = file->Write(ColourFileText(scheme, now));
  if (error == dos::kOk) error = file->Commit();
  const int close_error = file->Close();
  // The first error is the one reported; the file is closed even after a failed write, but a close
  // error counts only when nothing failed before it.
  if (error == dos::kOk) error = close_error;
  return error != dos::kOk ? error : temporary.PutInPlaceOf(path);
}

}  // namespace kalvo
