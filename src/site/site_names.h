// The names of the site's files. kvsite writes only names it builds here
// from numbers, so nothing read from the board (a file name, a DIR path, a
// description) can place a file anywhere: every page lies in --out or in
// one folder per conference inside it.
//
//   index.html, new.html, files.json     the board
//   conf0012.html                        conference 12
//   conf0012/dir0003.html                its directory 3, entries 1-1000
//   conf0012/dir0003-2.html              entries 1001-2000, and so on
//   conf0012/rec0007.html                the 7th record, when its number
//                                        names no page of its own
#pragma once

#include <string>
#include <string_view>

namespace kalvo::site {

inline constexpr std::string_view kIndexPage = "index.html";
inline constexpr std::string_view kNewPage = "new.html";
inline constexpr std::string_view kFilesJson = "files.json";

/// "conf0012": the folder of a conference's directory pages.
std::string ConferenceFolder(int conference);
/// "conf0012.html".
std::string ConferencePage(int conference);
/// The part of a directory's page names that tells the directory:
/// "dir0003" for a record numbered 1 to 9999 that is the first of its
/// conference with that number, else "rec" and its place among the
/// conference's records ("rec0007").
std::string DirectoryKey(int number, bool number_is_free, int ordinal);
/// "conf0012/dir0003.html" for part 1, "conf0012/dir0003-2.html" after.
std::string DirectoryPage(int conference, std::string_view key, int part);

/// The anchor of an entry: its file name with every byte but letters,
/// digits, "." "_" and "-" percent-encoded, so it can stand in an id and,
/// as it is, after the "#" of a link.
std::string EntryAnchor(std::string_view file_name);

/// True for a path relative to --out that this program could have built
/// (an index, conference or directory page, new.html, files.json): the
/// only files a run removes when no directory of the board owns them now.
bool IsSitePageName(std::string_view relative);
/// True for a folder name ConferenceFolder builds.
bool IsConferenceFolder(std::string_view name);

/// The temporary name a page is written under in its folder before it is
/// renamed into place: ".kvsite-" + a number + ".tmp".
std::string TemporaryPageName(long long serial);
/// True for a name TemporaryPageName builds: one left by a run that was
/// cut short, removed by the next.
bool IsTemporaryPageName(std::string_view name);

}  // namespace kalvo::site
