// The Linux side of every program's command line, one rule for all:
// "--help" (or "-h") and "--version" are answered, an argument in the
// Linux form of an option that the program does not have is refused with
// the usage, and everything else is left to the program, so a DOS command
// line (CONF0012.CFG/B, CONF--help.CFG) keeps the meaning it always had.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

/// An option of a program's Linux command line besides --help, -h and
/// --version.
struct LinuxOption {
  /// "--html", "-o", "--"; a name that ends in '=' ("--out=") takes the
  /// value joined to it. "--" ends the options: every later argument is
  /// the program's.
  std::string_view name;
  /// The next argument is the option's value ("-o PAGE"), whatever it
  /// looks like.
  bool takes_next = false;
};

/// What a program's command line may hold.
struct CommandLineRules {
  std::string_view program;
  /// The program's --help text; it begins with its usage lines.
  std::string_view help;
  std::span<const LinuxOption> options = {};
  /// False for a program that takes no arguments at all.
  bool takes_arguments = true;
};

/// The Linux form of an option: "--word", "--", or "-" and a letter. A
/// DOS argument never begins so ("/B", "CONF--help.CFG", "-5" stay).
bool LooksLikeOption(std::string_view argument);

/// "NAME (Kalvo) VERSION" and a line end: the suite's release, from the
/// build.
std::string VersionText(std::string_view program);

/// The usage lines at the top of `help`: the "Usage:" line and the
/// indented lines that go on with it.
std::string UsageLines(std::string_view help);

/// What standard error gets for a command line that cannot be used:
/// "prog: MESSAGE", the usage lines, and where to read more.
std::string UsageError(const CommandLineRules& rules, std::string_view message);

/// Reads the arguments in order, up to the first that decides: "--help"
/// or "-h" writes the help to `out`, "--version" the version (status 0);
/// an argument that begins with "--", or with "-" and a letter, and is not
/// one of `rules.options`, is an unknown option, and an argument given to
/// a program that takes none is unexpected: the usage error goes to `err`
/// (status 2). The value of an option that takes the next argument is
/// never read as an option. Returns the status to exit with, or nullopt
/// when the program is to run with its line.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     const CommandLineRules& rules, std::ostream& out,
                                     std::ostream& err);

/// The same for main's arguments, writing to standard output and error.
std::optional<int> AnswerCommandLine(int argc, char** argv, const CommandLineRules& rules);

}  // namespace kalvo
