/*
 * Answers a lone help or version request so that the program need not start. The argc/argv
 * overload copies its arguments and leaves the decision to the vector one.
 */
#include "platform/program_help.h"

#include <iostream>

namespace kalvo {

std::string VersionText(std::string_view program) {
  // KALVO_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  return std::string(program) + " (Kalvo) " KALVO_VERSION "\n";
}

std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::string_view program, std::string_view help,
                                       std::ostream& out) {
  if (arguments.size() != 1) return std::nullopt;
  if (arguments.front() == "--help") {
    out << help;
  } else if (arguments.front() == "--version") {
    out << VersionText(program);
  } else {
    return std::nullopt;
  }
  out.flush();
  return 0;
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view help) {
  std::vector<std::string> arguments;
  // Skips argv[0], the program's own name.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return AnswerHelpOrVersion(arguments, program, help, std::cout);
}

}  // namespace kalvo
