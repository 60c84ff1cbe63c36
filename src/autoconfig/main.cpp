/*
 * Answers the command line first; only if that leaves something to do does it run the dialog on
 * the real platform, which fills a RunRecord as it goes. The record belongs to main, so what
 * became of the files can be printed once that run has returned. The report goes to standard
 * output only for a run nobody watched, while refused answers go to standard error either way. The
 * status of the run is returned unchanged.
 */
#include <cstdio>

#include "autoconfig/autoconfig.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kvconfig\n"
    "Creates the conference configuration files CONFnnnn.CFG that kalvo30 and\n"
    "kvinclud read, from PCBoard's CNAMES file and directory list files, and\n"
    "offers to write HEADS.BAT, which runs kalvo30 for each of them.\n"
    "\n"
    "It takes no arguments: --help (or -h) and --version are answered, any other\n"
    "argument is refused. Start it in the folder where the files are to be\n"
    "created, on a terminal that can show its screen. It asks for the conferences\n"
    "(numbers separated by commas, 0 the main board, 9999 all), the BBS name,\n"
    "the path of CNAMES and the folder of the header files, and writes nothing\n"
    "until the review is answered Y. Headless, the bytes of standard input\n"
    "answer the questions in order, and an answer refused stops the run there;\n"
    "the final screen is printed as text, then what became of each file.\n"
    "\n"
    "Reads:  CNAMES, the directory list files (read only), DRIVES.CFG\n"
    "Writes: CONFnnnn.CFG, HEADS.BAT, CFG.LST (each complete or not at all)\n"
    "\n"
    "Exit status: 0 the run ended normally (a declined review included); 1 a\n"
    "file error stopped it, HEADS.BAT could not be written, the piped input\n"
    "ended or had an answer refused, or the terminal cannot show the screen\n"
    "(TERM=dumb or not set); 2 the command line was refused (nothing read or\n"
    "written); 130 Ctrl-C. File errors and refused answers are explained on\n"
    "standard error.\n"
    "See kvconfig(1) and kalvo(5).\n";

constexpr kalvo::CommandLineRules kRules{
    .program = "kvconfig", .help = kHelp, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  // A status here means the command line was dealt with or refused: the dialog never starts and no
  // report is printed.
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  kalvo::RunRecord record;
  bool report = false;
  const int status = kalvo::RunWithRealPlatform(argc, argv,
                                                [&](kalvo::Platform& platform, const std::string&) {
                                                  // Copied out because the platform is at hand only
                                                  // inside this callback, while the report is printed
                                                  // after it. If the callback is never reached,
                                                  // `report` stays false.
                                                  report = !platform.watched;
                                                  return kalvo::RunKvconfig(platform, &record);
                                                },
                                                {.dialog = true});
  // After the final screen, so the report is the last thing a cron mail
  // shows, and also after a run that ended because its input did.
  if (report) {
    // Printed through %s because a line can hold a path the user typed, in which a percent sign
    // would otherwise be read as a format.
    for (const std::string& line : kalvo::ReportLines(record)) std::printf("%s\n", line.c_str());
  }
  // Once the terminal is restored: the dialog itself names no folder.
  for (const std::string& refusal : record.refusals)
    std::fprintf(stderr, "kvconfig: %s\n", refusal.c_str());
  return status;
}
