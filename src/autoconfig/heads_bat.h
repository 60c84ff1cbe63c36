// The rules of HEADS.BAT: which answers the option screen takes, which
// lines of the CFG.LST listing name a configuration file, and the lines
// of the batch file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace kalvo {

inline constexpr std::string_view kBatchFileName = "HEADS.BAT";
inline constexpr std::string_view kListingFileName = "CFG.LST";

/// What the option screen made of an answer (already upper-cased).
struct OptionAnswer {
  enum class Outcome {
    kEmpty,             ///< nothing typed: ask again
    kPromptWithOthers,  ///< P with other characters: refused
    kInvalid,           ///< a character other than B, M, T: refused
    kAccepted,
  };
  Outcome outcome = Outcome::kEmpty;
  /// The first character that is not B, M or T (kInvalid).
  char invalid = 0;
  /// Accepted: ask for the options of every file.
  bool prompt = false;
  /// Accepted, not prompt: the letters whose options every line gets
  /// (empty for none).
  std::string letters;
};

/// Checks an answer as the option screen does: "N", "NONE" and "P" as they
/// stand; else only the text after the last comma counts, and it must be
/// made of B, M and T.
OptionAnswer CheckOptionAnswer(std::string_view answer);

/// The options for the letters given, always in the order /B, /M, /T.
std::string OptionsOfLetters(std::string_view letters);

/// The eight-character name (CONF0012, or CONF1 with its blanks) of a
/// listing line that names a configuration file; nothing for the heading,
/// the totals, a folder and every other line.
std::optional<std::string> ListedConfigName(std::string_view listing_line);

/// The three first lines, line 3 with the date and time of the run.
std::vector<std::string> BatchFileHead(const DateTime& now);
/// The line that runs the generator on one configuration file.
std::string BatchRunLine(std::string_view name, std::string_view options);

}  // namespace kalvo
