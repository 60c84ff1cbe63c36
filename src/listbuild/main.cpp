/*
 * Turns the command line into one run of the list builder and returns its exit status. Arguments
 * that can be answered at once end the program first; otherwise the list options are split from
 * the remaining words, which are passed on as a new argument vector. The platform runner hands
 * back a command tail, and a builder made for this run receives it with the options. The split
 * arguments must outlive the run, since both the vector and the callback refer to them.
 */
#include <string>
#include <vector>

#include "listbuild/list_builder.h"
#include "listbuild/list_options.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

// Nothing checks this text against the code: a change to kOptions or to the statuses Run returns
// must be made here by hand.
constexpr std::string_view kHelp =
    "Usage: klvlist SETTINGS.FILE [--new-days=N | --new-since=YYYY-MM-DD]\n"
    "               [--out=FILE] [--utf8]\n"
    "Joins the DIR files that the settings file names into one paged list of\n"
    "all files for callers to download, with their header files and the top,\n"
    "bottom and /M: files, reporting each step line by line.\n"
    "\n"
    "The command line is the name of the settings file, as DOS read it, plus:\n"
    "  --new-days=N             only the entries dated in the last N days\n"
    "  --new-since=YYYY-MM-DD   only the entries dated on or after that day\n"
    "  --out=FILE               write the list to FILE instead of OUTFILE=\n"
    "  --utf8                   write the list in UTF-8 instead of CP437 (the\n"
    "                           same lines and page breaks)\n"
    "  -h, --help               this help\n"
    "  --version                the version\n"
    "Any other argument that begins with \"--\", or \"-\" and a letter, is refused.\n"
    "\n"
    "Reads:  SETTINGS.FILE, the DIR files, header files, top, bottom and /M:\n"
    "        files (read only, shared), DRIVES.CFG\n"
    "Writes: the OUTFILE= file (or --out=FILE), created anew, in CP437 (or\n"
    "        UTF-8 with --utf8) with CR LF line ends\n"
    "\n"
    "Exit status: 0 the list was built; 1 the run was aborted (a missing\n"
    "settings file name or a wrong option value also shows the usage), or it\n"
    "ended after an error message (a file bypassed or not read or written\n"
    "whole, so the list may be incomplete), or the piped input ended; 2 an\n"
    "unknown option was refused (nothing read or written); 130 Ctrl-C.\n"
    "File errors are explained on standard error.\n"
    "See klvlist(1) and kalvo(5).\n";

constexpr kalvo::LinuxOption kOptions[] = {
    {.name = "--new-days="}, {.name = "--new-since="}, {.name = "--out="}, {.name = "--utf8"}};
constexpr kalvo::CommandLineRules kRules{.program = "klvlist", .help = kHelp, .options = kOptions};

/// The usage after the run, for a line the run refuses in its DOS words: an
/// option value it cannot use, or no settings file.
std::string UsageAfterRun(const kalvo::ListArguments& arguments) {
  // A bad option value comes first, so with no settings file named as well, only the value is
  // reported.
  if (!arguments.options.error.empty()) return kalvo::UsageError(kRules, arguments.options.error);
  for (const std::string& argument : arguments.rest) {
    // One argument with a non-blank character is enough; "" or "  " counts as no name, and an
    // empty result means no usage text.
    if (argument.find_first_not_of(' ') != std::string::npos) return "";
  }
  return kalvo::UsageError(kRules, "no settings file named");
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // The options are taken out; the rest is the command tail it always was.
  kalvo::ListArguments arguments =
      kalvo::ParseListArguments(std::vector<std::string>(argv + 1, argv + argc));
  std::vector<char*> rest = {argc > 0 ? argv[0] : nullptr};
  // These pointers lead into the strings of arguments.rest, which must not be changed or moved
  // while the vector is in use.
  for (std::string& argument : arguments.rest) rest.push_back(argument.data());
  // The closing null is not counted: program name plus one settings file gives three elements and
  // a count of 2.
  rest.push_back(nullptr);
  return kalvo::RunWithRealPlatform(
      static_cast<int>(rest.size() - 1), rest.data(),
      [&](kalvo::Platform& platform, const std::string& command_tail) {
        kalvo::ListBuilder builder(platform);
        return builder.Run(command_tail, arguments.options);
      },
      kalvo::RunOptions{.stream_lines = true, .usage_error = UsageAfterRun(arguments)});
}
