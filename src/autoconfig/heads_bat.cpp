/*
 * Holds the text rules behind HEADS.BAT, without screen or file access. An operator's answer is
 * checked and turned into options, names are picked out of a directory listing, and both are
 * joined into the lines of the batch file.
 */
#include "autoconfig/heads_bat.h"

#include <cstdio>

#include "common/text_helpers.h"

namespace kalvo {

OptionAnswer CheckOptionAnswer(std::string_view answer) {
  OptionAnswer result;
  if (answer.empty()) return result;
  result.outcome = OptionAnswer::Outcome::kAccepted;
  if (answer == "N" || answer == "NONE") return result;
  if (answer == "P") {
    result.prompt = true;
    return result;
  }
  // P alone was accepted above, so any P found here stands beside other characters, as in "BP".
  if (answer.find('P') != std::string_view::npos) {
    result.outcome = OptionAnswer::Outcome::kPromptWithOthers;
    return result;
  }
  const std::size_t comma = answer.rfind(',');
  if (comma != std::string_view::npos) answer.remove_prefix(comma + 1);
  for (char c : answer) {
    if (c != 'B' && c != 'M' && c != 'T') {
      result.outcome = OptionAnswer::Outcome::kInvalid;
      result.invalid = c;
      return result;
    }
  }
  result.letters = std::string(answer);
  return result;
}

std::string OptionsOfLetters(std::string_view letters) {
  std::string options;
  // Looping over the options and not the letters fixes the order and drops repeats: "TBB" gives
  // "/B/T".
  for (char option : {'B', 'M', 'T'}) {
    if (letters.find(option) != std::string_view::npos) options += std::string("/") + option;
  }
  return options;
}

std::optional<std::string> ListedConfigName(std::string_view listing_line) {
  const std::string line = UpperAscii(listing_line);
  if (line.find("???") != std::string::npos) return std::nullopt;
  // A file line begins with the name padded to eight characters, a blank
  // (or the dot of a bare listing) and the extension; a heading such as
  // " Directory of C:\KVCONFIG\CFG" does not, and a folder is marked.
  if (line.size() < 12 || line.compare(0, 4, "CONF") != 0) return std::nullopt;
  if ((line[8] != ' ' && line[8] != '.') || line.compare(9, 3, "CFG") != 0) return std::nullopt;
  // Rules out an extension longer than CFG.
  if (line.size() > 12 && line[12] != ' ') return std::nullopt;
  if (line.find("<DIR>") != std::string::npos) return std::nullopt;
  // "CONF0012 CFG" followed by size and date gives "CONF0012"; BatchRunLine adds the extension
  // again.
  return line.substr(0, 8);
}

std::vector<std::string> BatchFileHead(const DateTime& now) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", now.month, now.day, now.year,
                now.hour, now.minute, now.second);
  return {"@ECHO OFF", "CLS", std::string("REM THIS BATCH FILE CREATED BY KVCONFIG ") + stamp};
}

std::string BatchRunLine(std::string_view name, std::string_view options) {
  // The options follow the file name without a blank, since each brings its own slash.
  return "KALVO30 " + std::string(name) + ".CFG" + std::string(options);
}

}  // namespace kalvo
