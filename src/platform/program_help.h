// The Linux side of every program's command line: "--help" and "--version"
// are answered before the program sees its line, so a DOS command line
// keeps the meaning it always had.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

/// "NAME (Kalvo) VERSION" and a line end: the suite's release, from the
/// build.
std::string VersionText(std::string_view program);

/// Answers a command line that is exactly "--help" or exactly "--version"
/// (one argument, nothing else): writes `help` or the version to `out` and
/// returns status 0. Any other line (an argument that only contains
/// "--help", or "--help" beside a file name) is the program's: nullopt.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::string_view program, std::string_view help,
                                       std::ostream& out);

/// The same for main's arguments, writing to standard output.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view help);

}  // namespace kalvo
