#include "batch/batch_line.h"

#include <array>
#include <optional>

#include "common/text_helpers.h"

namespace kalvo {

namespace {

/// The names the programs had on DOS, the names they have here, and
/// whether the program has a dry run of its own: one that reads all it
/// would read and changes nothing.
struct SuiteProgram {
  std::string_view dos_name;
  std::string_view linux_name;
  bool dry_run;
};
constexpr std::array<SuiteProgram, 6> kSuitePrograms{{
    {"KALVO30", "kalvo30", true},
    {"KVINCLUD", "kvinclud", true},
    {"KLVLIST", "klvlist", false},
    {"KVCONFIG", "kvconfig", false},
    {"KVCOLORS", "kvcolors", false},
    {"KLVUPD3", "klvupd3", true},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool AllBlank(std::string_view text) { return SkipBlanks(text).empty(); }

/// True when `upper` (the line in capitals) starts with the command word
/// `word`, ended by the end of the line or one of `enders`.
bool StartsWithWord(std::string_view upper, std::string_view word, std::string_view enders) {
  return upper.substr(0, word.size()) == word &&
         (upper.size() == word.size() || enders.find(upper[word.size()]) != std::string::npos);
}

BatchLine Echo(std::string_view line) {
  BatchLine result;
  std::string_view argument = line.substr(4);
  if (argument.empty()) {
    result.kind = BatchLine::Kind::kEchoState;
    return result;
  }
  // As on DOS, the one character after ECHO only separates: "ECHO." is an
  // empty line and "ECHO  x" shows " x".
  const bool dot_form = argument.front() != ' ' && argument.front() != '\t';
  argument.remove_prefix(1);
  if (!dot_form) {
    const std::string word = UpperAscii(TrimRight(SkipBlanks(argument)));
    if (word.empty()) {
      result.kind = BatchLine::Kind::kEchoState;
      return result;
    }
    if (word == "OFF" || word == "ON") {
      result.kind = word == "OFF" ? BatchLine::Kind::kEchoOff : BatchLine::Kind::kEchoOn;
      return result;
    }
  }
  result.kind = BatchLine::Kind::kEchoText;
  result.text = std::string(argument);
  return result;
}

/// CD or CHDIR: DOS ends the word at a blank, or at the start of the path
/// ("CD\\PCB", "CD.."). The path without the blanks around it, or nothing
/// when `upper` is no such command.
std::optional<std::string> ChangeDirPath(std::string_view line, std::string_view upper) {
  for (std::string_view word : {"CHDIR", "CD"}) {
    if (StartsWithWord(upper, word, " \t\\/.")) {
      return std::string(TrimRight(SkipBlanks(line.substr(word.size()))));
    }
  }
  return std::nullopt;
}

bool IsDriveChange(std::string_view upper) {
  const std::string_view text = TrimRight(upper);
  return text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] == ':';
}

}  // namespace

std::string SuiteProgramOf(std::string_view command_word) {
  const std::size_t cut = command_word.find_last_of("\\/:");
  if (cut != std::string_view::npos) command_word.remove_prefix(cut + 1);
  std::string name = UpperAscii(command_word);
  if (name.size() > 4 && name.ends_with(".EXE")) name.resize(name.size() - 4);
  for (const SuiteProgram& program : kSuitePrograms) {
    if (name == program.dos_name) return std::string(program.linux_name);
  }
  return {};
}

bool HasDryRun(std::string_view program) {
  for (const SuiteProgram& known : kSuitePrograms) {
    if (program == known.linux_name) return known.dry_run;
  }
  return false;
}

BatchLine ParseBatchLine(std::string_view line) {
  bool quiet = false;
  line = SkipBlanks(line);
  while (!line.empty() && line.front() == '@') {
    quiet = true;
    line = SkipBlanks(line.substr(1));
  }

  BatchLine result;
  const std::string upper = UpperAscii(line);
  if (AllBlank(line)) {
    result.kind = BatchLine::Kind::kBlank;
  } else if (StartsWithWord(upper, "REM", " \t")) {
    result.kind = BatchLine::Kind::kRemark;
  } else if (StartsWithWord(upper, "ECHO", " \t.:")) {
    result = Echo(line);
  } else if (TrimRight(upper) == "CLS") {
    result.kind = BatchLine::Kind::kClear;
  } else if (line.front() == ':') {
    result.kind = BatchLine::Kind::kLabel;
  } else if (IsDriveChange(upper)) {
    result.kind = BatchLine::Kind::kDrive;
    result.text = upper.substr(0, 2);
  } else if (const auto path = ChangeDirPath(line, upper)) {
    result.kind = BatchLine::Kind::kChangeDir;
    result.text = *path;
  } else if (StartsWithWord(upper, "PAUSE", " \t")) {
    result.kind = BatchLine::Kind::kPause;
  } else {
    const std::size_t end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    const std::string_view tail =
        end == std::string_view::npos ? std::string_view() : SkipBlanks(line.substr(end));
    result.program = SuiteProgramOf(word);
    if (result.program.empty()) {
      result.kind = BatchLine::Kind::kUnknown;
      result.reason = "not a program of the suite";
    } else if (tail.find_first_of("<>|") != std::string_view::npos) {
      // DOS would have redirected: passed on, the program would take the
      // redirection for part of its file name.
      result.kind = BatchLine::Kind::kUnknown;
      result.reason = "redirection and pipes are not run";
      result.program.clear();
    } else {
      result.kind = BatchLine::Kind::kProgram;
      result.text = std::string(tail);
    }
  }
  result.quiet = quiet;
  return result;
}

}  // namespace kalvo
