/*
 * Builds and takes apart the board's file names purely as text, touching no file. The conference
 * text is cut out of a configuration file name by position, and the directory file names are then
 * a fixed prefix, that text, a dot and the directory's text, all joined in one helper so they
 * cannot drift apart. The version2 functions map three-digit names to four-digit ones by putting a
 * zero after the prefix.
 */
#include "common/board_file_names.h"

#include "common/text_helpers.h"

namespace kalvo {

namespace {

/// Characters `first` (1-based) to `last` of `text`, as much of them as
/// there is.
std::string_view Mid(std::string_view text, std::size_t first, std::size_t last) {
  // substr throws when it starts past the end, so a text shorter than `first` gives an empty view
  // instead.
  if (text.size() < first) return {};
  return text.substr(first - 1, last - first + 1);
}

/// `text` up to its first dot.
std::string_view BeforeDot(std::string_view text) { return text.substr(0, text.find('.')); }

std::string DirectoryFileName(std::string_view prefix, std::string_view name_text, int directory) {
  std::string name(prefix);
  name += name_text;
  name += '.';
  name += DirectoryText(directory);
  return name;
}

}  // namespace

std::string ConfigFileName(std::string_view conference_text) {
  return "CONF" + std::string(conference_text) + ".CFG";
}

std::string ConferenceTextOfConfig(std::string_view config_name) {
  return std::string(Mid(config_name, 5, 8));
}

std::string NameTextOfConfig(std::string_view config_name) {
  // The cut by position comes first, then the dot: CONF01.CFG gives "01.C", then "01". A piece
  // without a dot, such as "0012", stays whole.
  return std::string(BeforeDot(Mid(config_name, 5, 8)));
}

std::string ColourFileName(std::string_view conference_text) {
  return "CONF" + std::string(conference_text) + ".COL";
}

std::string ColourFileOfConfig(std::string_view config_name) {
  return std::string(BeforeDot(config_name.substr(0, 8))) + ".COL";
}

std::string HeaderFileName(std::string_view name_text, int directory) {
  return DirectoryFileName(kHeaderFilePrefix, name_text, directory);
}

std::string BackupFileName(std::string_view name_text, int directory) {
  return DirectoryFileName(kBackupFilePrefix, name_text, directory);
}

std::string HeaderTemporaryName(std::string_view name_text, int directory) {
  return DirectoryFileName(kHeaderTemporaryPrefix, name_text, directory);
}

std::string BackupTemporaryName(std::string_view name_text, int directory) {
  return DirectoryFileName(kBackupTemporaryPrefix, name_text, directory);
}

std::string MenuTemporaryName(std::string_view menu_path) {
  return std::string(menu_path) + std::string(kMenuTemporarySuffix);
}

bool IsGeneratorOutputName(std::string_view name) {
  std::string upper = UpperAscii(name);
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  // The "KLV" test also covers the "KLVT" temporary names, while "DBKT" does not begin with "DBKP"
  // and needs its own.
  return upper.starts_with(kHeaderFilePrefix) || upper.starts_with(kBackupFilePrefix) ||
         upper.starts_with(kBackupTemporaryPrefix) || upper == kNewConfigFileName ||
         upper.ends_with(kMenuTemporarySuffix);
}

std::string DirTemporaryName(std::string_view name_text, int directory) {
  return DirectoryFileName(kDirTemporaryPrefix, name_text, directory);
}

namespace version2 {

std::string NewConfigFileName(std::string_view old_name) {
  return "CONF0" + std::string(Mid(old_name, 5, old_name.size()));
}

bool IsHeaderFileName(std::string_view name) {
  // Six characters guarantee a full conference text and keep size() - 3 from wrapping below zero.
  if (name.size() < 6) return false;
  std::string_view conference = Mid(name, 4, 6);
  std::string_view directory = name.substr(name.size() - 3);
  return conference >= "000" && conference <= "999" && directory > "000" && directory <= "999";
}

std::string NewHeaderFileName(std::string_view old_name) {
  return "KLV0" + std::string(Mid(old_name, 4, old_name.size()));
}

std::string NewColourFileName(std::string_view old_name) {
  // Tested first, since CONF999.COL would otherwise become CONF0999.COL.
  if (old_name.find("999") != std::string_view::npos) return "CONF9999.COL";
  return "CONF0" + std::string(Mid(old_name, 5, 7)) + ".COL";
}

}  // namespace version2

}  // namespace kalvo
