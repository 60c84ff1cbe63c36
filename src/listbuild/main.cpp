/*
 * Starts the list builder: help and version requests are answered first, then the list options are
 * taken out of the arguments and what is left is rebuilt as an argument array for the platform
 * layer. That layer hands the callback a platform and the command tail, and the callback runs one
 * ListBuilder with the tail and the parsed options.
 */
#include <vector>

#include "listbuild/list_builder.h"
#include "listbuild/list_options.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: klvlist SETTINGS.FILE [--new-days=N | --new-since=YYYY-MM-DD]\n"
    "               [--out=FILE]\n"
    "Joins the DIR files that the settings file names into one paged list of\n"
    "all files for callers to download, with their header files and the top,\n"
    "bottom and /M: files, reporting each step line by line.\n"
    "\n"
    "The command line is the name of the settings file, as DOS read it, plus:\n"
    "  --new-days=N             only the entries dated in the last N days\n"
    "  --new-since=YYYY-MM-DD   only the entries dated on or after that day\n"
    "  --out=FILE               write the list to FILE instead of OUTFILE=\n"
    "  --help, --version        (alone on the line) this help, the version\n"
    "\n"
    "Reads:  SETTINGS.FILE, the DIR files, header files, top, bottom and /M:\n"
    "        files (read only, shared), DRIVES.CFG\n"
    "Writes: the OUTFILE= file (or --out=FILE), created anew\n"
    "\n"
    "Exit status: 0 the list was built; 1 the run was aborted, or it ended\n"
    "after an error message (a file bypassed or not read or written whole,\n"
    "so the list may be incomplete), or the piped input ended; 130 Ctrl-C.\n"
    "File errors are explained on standard error.\n"
    "See klvlist(1) and kalvo(5).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerHelpOrVersion(argc, argv, "klvlist", kHelp)) return *status;
  // The options are taken out; the rest is the command tail it always was.
  kalvo::ListArguments arguments =
      kalvo::ParseListArguments(std::vector<std::string>(argv + 1, argv + argc));
  // Holds pointers into the strings of arguments.rest, so that vector must not change or go away
  // until RunWithRealPlatform returns.
  std::vector<char*> rest = {argc > 0 ? argv[0] : nullptr};
  for (std::string& argument : arguments.rest) rest.push_back(argument.data());
  // Ends the array with a null, as the argv of main ends; the count passed on leaves it out, so
  // one remaining argument gives three pointers and a count of 2.
  rest.push_back(nullptr);
  return kalvo::RunWithRealPlatform(
      static_cast<int>(rest.size() - 1), rest.data(),
      [&](kalvo::Platform& platform, const std::string& command_tail) {
        kalvo::ListBuilder builder(platform);
        return builder.Run(command_tail, arguments.options);
      },
      kalvo::RunOptions{.stream_lines = true});
}
