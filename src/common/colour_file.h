// The conference colour file: eleven @X codes and two switches.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

/// The eleven elements of a DIR menu, in file order.
enum ColourElement {
  kBoxTop = 0,
  kBbsName,
  kBoxTitles,
  kDirNumber,
  kDescription,
  kFiles,
  kBytes,
  kMenuText,  // ";M"
  kSubtotal,  // ";S"
  kBoxBottom,
  kTotals,
  kColourElementCount
};

/// The keys of the file, in file order ("BOXTOP" ... "TOTALS").
extern const std::array<std::string_view, kColourElementCount> kColourKeys;

struct ColourScheme {
  std::array<std::string, kColourElementCount> codes;  // "@X07" each by default
  bool clear_screen = false;                           // "CLEAR " line
  bool box_chars = true;                               // off with a "NOBOXCHAR" line
  ColourScheme() { codes.fill("@X07"); }
};

/// Reads a colour file into `scheme`, which holds the reader's starting
/// codes: a key the file lacks keeps its starting code. The switches are
/// reset first (clear off, box on), every code is checked afterwards and an
/// invalid one becomes "@X07". Returns the DOS error of the open (the
/// scheme is then untouched) or of a failed read (the lines read before it
/// still count), 0 when the whole file was read.
int ReadColourFile(DosFiles& files, std::string_view path, ColourScheme* scheme);

/// The same for a file the caller opened itself (for its own waiting or
/// error rules). Reads to the end; returns 0, or the DOS error of a failed
/// read (the lines read before it still count).
int ReadColourFile(DosFile& file, ColourScheme* scheme);

/// What one line of a colour file changes in `scheme` (a key's code, a
/// switch), before the codes are checked.
void ApplyColourLine(std::string_view line, ColourScheme* scheme);

/// Checks every code of `scheme`, storing the rewritten text, and puts
/// "@X07" in place of each invalid one.
void CheckSchemeCodes(ColourScheme* scheme);

/// The exact lines of a colour file written at `now`, CR LF ended.
std::string ColourFileText(const ColourScheme& scheme, const DateTime& now);

/// Writes the colour file; an older one is replaced only by a whole new
/// one, on the disk before it takes the old one's place. Returns a DOS error.
int WriteColourFile(DosFiles& files, std::string_view path, const ColourScheme& scheme,
                    const DateTime& now);

}  // namespace kalvo
