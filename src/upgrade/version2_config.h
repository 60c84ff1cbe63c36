// The texts of step 1: a version-2 record line in its version-3 form, the
// order of the version-2 files, and the header paths their second lines
// name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

/// A version-2 record line as version 3 writes it: number "," DIR file
/// path "," "000000000000,0,0," and the description cut to 35 characters;
/// an empty number becomes "0". A comment line (";" first) and a line with
/// fewer than two commas, which names no DIR file, stay as they are.
std::string ConvertRecordLine(std::string_view line);

/// A version-2 file name in its 12-character field, blank-padded.
std::string PaddedName(std::string_view name);

/// The names in ascending order of their character codes, each compared
/// in its 12-character field.
void SortByPaddedName(std::vector<std::string>* names);

/// The header paths of the converted files, each once, in the order met:
/// the text "D:\PCB\HDR\|E:\HDR2\|".
class HeaderPathList {
 public:
  /// Adds the text after the first comma of a second line, exactly as
  /// written, unless it is listed already. A line without a comma adds
  /// nothing.
  void AddHeaderPath(std::string_view line2);
  const std::string& text() const { return text_; }
  /// The entries without their "|" marks.
  std::vector<std::string> Entries() const;

 private:
  std::string text_;
};

/// The folder searched for the header files of an entry: the entry with a
/// backslash added when it does not end in one. An empty entry (header
/// files in the current directory) stays empty.
std::string HeaderSearchPath(std::string_view entry);

}  // namespace kalvo
