/*
 * Settles whether a command line is answered on the spot, refused, or left to the program. One
 * pass over the arguments tests each against the help and version words, then the program's own
 * options, then near misses and strays, and the order of those tests decides which reply the user
 * gets. A refusal takes its usage lines from the program's help text, so they are written only
 * once.
 */
#include "platform/program_help.h"

#include <iostream>

namespace kalvo {

namespace {

constexpr int kUsageStatus = 2;

// The first entry that fits wins, and the result points into the caller's table. A joined name
// matches by its beginning, so "--out=" with nothing behind it is found too.
const LinuxOption* FindOption(std::span<const LinuxOption> options, std::string_view argument) {
  for (const LinuxOption& option : options) {
    const bool joined = option.name.ends_with('=');
    if (joined ? argument.starts_with(option.name) : argument == option.name) return &option;
  }
  return nullptr;
}

/// "--out" typed where only "--out=FILE" is known.
const LinuxOption* FindJoinedWithoutValue(std::span<const LinuxOption> options,
                                          std::string_view argument) {
  for (const LinuxOption& option : options) {
    if (option.name.ends_with('=') && option.name.substr(0, option.name.size() - 1) == argument) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

bool LooksLikeOption(std::string_view argument) {
  if (argument.starts_with("--")) return true;
  // A lone "-" is too short to be an option, and "-5" fails the letter test below.
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char c = argument[1];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " (Kalvo) " KALVO_VERSION "\n";
}

std::string UsageLines(std::string_view help) {
  std::string usage;
  while (!help.empty()) {
    const std::size_t end = help.find('\n');
    const std::string_view line = help.substr(0, end);
    // An empty `usage` means the first line is being tested; a help text that does not open with
    // "Usage:" therefore gives an empty result.
    if (usage.empty() ? !line.starts_with("Usage:") : !line.starts_with(' ')) break;
    usage.append(line).push_back('\n');
    // Without this, `end + 1` would wrap to 0 for a last line with no line end, nothing would be
    // removed and the loop would not finish.
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
  }
  return usage;
}

std::string UsageError(const CommandLineRules& rules, std::string_view message) {
  const std::string program(rules.program);
  return program + ": " + std::string(message) + "\n" + UsageLines(rules.help) + "Try '" + program +
         " --help' for more information.\n";
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     const CommandLineRules& rules, std::ostream& out,
                                     std::ostream& err) {
  auto refuse = [&](const std::string& message) {
    err << UsageError(rules, message);
    err.flush();
    return std::optional<int>(kUsageStatus);
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      out << rules.help;
      out.flush();
      return 0;
    }
    if (argument == "--version") {
      out << VersionText(rules.program);
      out.flush();
      return 0;
    }
    if (const LinuxOption* option = FindOption(rules.options, argument)) {
      // Only a program that lists "--" gets here with it; for others it is refused below as
      // unknown.
      if (option->name == "--") break;
      // Steps over the value, so "-o --help" does not print the help. When "-o" comes last, the
      // index passes the end and the loop stops, leaving the lacking value to the program.
      if (option->takes_next) ++i;
      continue;
    }
    if (const LinuxOption* option = FindJoinedWithoutValue(rules.options, argument)) {
      return refuse("option " + argument + " is given as " + std::string(option->name) + "VALUE");
    }
    if (LooksLikeOption(argument)) return refuse("unknown option " + argument);
    // A blank argument adds nothing to a DOS command tail (kvbatch passes
    // a batch line's tail as one argument).
    if (!rules.takes_arguments && argument.find_first_not_of(" \t") != std::string::npos) {
      return refuse("unexpected argument " + argument);
    }
  }
  return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandLineRules& rules) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return AnswerCommandLine(arguments, rules, std::cout, std::cerr);
}

}  // namespace kalvo
