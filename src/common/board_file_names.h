// The names of the board's files that more than one program must spell the
// same way: the generator writes a header file under the name the inserter
// puts into the DIR file, the configuration tool writes the configuration
// files the generator and the inserter look for, and the upgrade renames
// the files of version 2 to these names.
//
// A configuration file name gives its conference's text in two forms, side
// by side here. The screens and the inserter's choice of conferences show
// and compare its characters 5 to 8 as they are; the names built from it
// take those characters only up to the first dot, so that every such name
// is one DOS can hold (at most 8 + 3 characters, one dot):
//
//                    shown, chosen  header      backup        colour file
//   CONF0012.CFG     0012           KLV0012.ddd DBKP0012.ddd  CONF0012.COL
//   CONF01.CFG       01.C           KLV01.ddd   DBKP01.ddd    CONF01.COL
//   CONF001.CFG      001.           KLV001.ddd  DBKP001.ddd   CONF001.COL
//   CONF1.CFG        1.CF           KLV1.ddd    DBKP1.ddd     CONF1.COL
//   BOARD.CFG        D.CF           KLVD.ddd    DBKPD.ddd     BOARD.COL
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// Conference configuration files: "CONF" + four-digit conference text +
/// ".CFG", in the current folder.
inline constexpr std::string_view kConfigFilePattern = "CONF????.CFG";
std::string ConfigFileName(std::string_view conference_text);
/// The conference text of a configuration file name as the screens show it
/// and a choice of conferences compares it: its characters 5 to 8, a dot
/// among them kept (empty when the name is no longer than "CONF").
std::string ConferenceTextOfConfig(std::string_view config_name);
/// The conference text that the names built from a configuration file name
/// carry: its characters 5 to 8 up to the first dot, so CONF0012.CFG gives
/// "0012" and CONF01.CFG "01". Pass it to the name builders below.
std::string NameTextOfConfig(std::string_view config_name);

/// Conference colour files: "CONF" + four-digit conference text + ".COL";
/// the default scheme, used when a conference has none, is KALVO.COL (which
/// the pattern does not match).
inline constexpr std::string_view kColourFilePattern = "CONF????.COL";
inline constexpr std::string_view kDefaultColourFile = "KALVO.COL";
std::string ColourFileName(std::string_view conference_text);
/// The colour file the generator reads for a configuration file: the
/// name's first eight characters up to the first dot + ".COL", so
/// CONF0012.CFG reads CONF0012.COL and CONF01.CFG reads CONF01.COL.
std::string ColourFileOfConfig(std::string_view config_name);

// The names of a directory's files. `name_text` is the conference text of
// NameTextOfConfig (four characters at most, no dot): each name then fits
// eight characters, a dot and the three directory digits.

/// A directory's header file: "KLV" + name text + "." + the three
/// directory digits, in the header path of the configuration file.
inline constexpr std::string_view kHeaderFilePrefix = "KLV";
std::string HeaderFileName(std::string_view name_text, int directory);
/// The copy of a DIR file kept before it is changed: "DBKP" + name text +
/// "." + the three directory digits.
inline constexpr std::string_view kBackupFilePrefix = "DBKP";
std::string BackupFileName(std::string_view name_text, int directory);
/// A header file or backup is written whole under a name of its own in
/// its folder first and then takes the old one's place, so it is never
/// seen cut short: "KLVT" or "DBKT" + name text + "." + the three
/// directory digits.
inline constexpr std::string_view kHeaderTemporaryPrefix = "KLVT";
std::string HeaderTemporaryName(std::string_view name_text, int directory);
inline constexpr std::string_view kBackupTemporaryPrefix = "DBKT";
std::string BackupTemporaryName(std::string_view name_text, int directory);
/// The inserter writes a DIR file's new contents beside it under "DNEW" +
/// name text + "." + the three directory digits, and renames it over the
/// DIR file only when whole.
inline constexpr std::string_view kDirTemporaryPrefix = "DNEW";
std::string DirTemporaryName(std::string_view name_text, int directory);

/// The generator writes its new configuration file under this name in the
/// current folder, and the new DIR menu under the menu's path + ".NEW".
inline constexpr std::string_view kNewConfigFileName = "NEWCFG";
inline constexpr std::string_view kMenuTemporarySuffix = ".NEW";
std::string MenuTemporaryName(std::string_view menu_path);
/// True for a file name (without its folder; any case, trailing blanks
/// ignored) that a generator run may write: header files and their
/// temporary names (KLV...), backups and theirs (DBKP..., DBKT...), NEWCFG
/// and ".NEW" names. A DIR file of such a name can change under the run.
bool IsGeneratorOutputName(std::string_view name);

/// Version 2 named its files with three-digit conference texts.
namespace version2 {

/// CONFccc.CFG (the directory search ignores case).
inline constexpr std::string_view kConfigFilePattern = "Conf???.CFG";
/// "CONF0" + the name from its fifth character on: CONF012.CFG becomes
/// CONF0012.CFG.
std::string NewConfigFileName(std::string_view old_name);

/// KLVccc.ddd.
inline constexpr std::string_view kHeaderFilePattern = "KLV???.*";
/// Characters 4 to 6 from "000" to "999" and the last three above "000" and
/// up to "999", all compared as texts.
bool IsHeaderFileName(std::string_view name);
/// "KLV0" + the name from its fourth character on: KLV012.003 becomes
/// KLV0012.003.
std::string NewHeaderFileName(std::string_view old_name);

/// CONFccc.COL.
inline constexpr std::string_view kColourFilePattern = "CONF???.COL";
/// CONF9999.COL for a name that holds "999" anywhere (the default scheme
/// of version 2 was CONF999.COL), else "CONF0" + characters 5 to 7 +
/// ".COL". A name with fewer than three characters before its dot keeps
/// the dot among them (CONF12.COL gives CONF012..COL), which is no name
/// DOS can hold: the upgrade then leaves the file under its old name.
std::string NewColourFileName(std::string_view old_name);

}  // namespace version2

}  // namespace kalvo
