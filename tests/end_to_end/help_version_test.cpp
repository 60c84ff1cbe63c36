// The Linux side of every program's command line, as a Linux user tries it
// first: "--help", "-h" and "--version" answered and nothing else done; a
// mistaken option refused before anything is read; a missing or malformed
// line explained with the usage; and a terminal that cannot show a dialog
// refused instead of read blind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  std::istringstream list(KALVO_PROGRAMS);
  for (std::string name; list >> name;) names.push_back(name);
  return names;
}

bool Built(const std::string& program) {
  const std::vector<std::string> programs = Programs();
  return std::find(programs.begin(), programs.end(), program) != programs.end();
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  long keys_read = -1;  ///< bytes taken from a file of keys; -1 for a terminal
};

/// How the program is started besides its arguments.
struct Start {
  /// The value of TERM; nullopt: no TERM at all.
  std::optional<std::string> term = "xterm";
  /// The keyboard is a terminal (a pseudo-terminal nobody types on)
  /// instead of a file of keys.
  bool keys_from_terminal = false;
};

/// Runs `program args` in the folder "cwd" of `scratch`, standard output
/// and error apart. With keys from a file, the run tells how much was read.
Outcome RunProgram(const kalvo::TempFolder& scratch, const std::string& program,
                   const std::vector<std::string>& args, const Start& start = {}) {
  std::vector<std::string> command = {program};
  command.insert(command.end(), args.begin(), args.end());
  kalvo::ProgramStart run(kalvo::SuiteCommand(command));
  run.In(scratch / "cwd").Env("TERM", start.term).ErrorsApart();
  int terminal = -1;
  int keyboard = -1;
  if (start.keys_from_terminal) {
    terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) return {};
    keyboard = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    run.InputFrom(keyboard);
  } else {
    run.Input(" 9999\r\r\rYY\r");
  }
  const kalvo::ProgramEnd end = kalvo::RunProgram(run);
  if (keyboard >= 0) ::close(keyboard);
  if (terminal >= 0) ::close(terminal);
  Outcome outcome;
  outcome.status = end.ExitedByItself() ? end.status : -1;
  outcome.out = end.output;
  outcome.err = end.errors + end.why_not;
  outcome.keys_read = end.input_read;
  return outcome;
}

/// Every name and its bytes under `folder`, to show that nothing changed.
std::map<std::string, std::string> Contents(const kalvo::TempFolder& scratch) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(scratch / "cwd")) {
    const std::string rel = fs::relative(entry.path(), scratch.path()).string();
    contents[rel] = entry.is_regular_file() ? scratch.Get(rel) : "<folder>";
  }
  return contents;
}

/// A folder that shows any reading: a malformed DRIVES.CFG stops every
/// program that reads it, with a message, and the board's files beside it.
void PutBoardThatMustNotBeRead(const kalvo::TempFolder& scratch) {
  scratch.Put("cwd/DRIVES.CFG", "not a drive line\r\n");
  scratch.Put("cwd/CONF0012.CFG", "Kalvo Example BBS\r\n");
  scratch.Put("cwd/KLVLIST.CFG", "OUTFILE=LIST.TXT\r\n");
  scratch.Put("cwd/FILE", "@X0Ea menu\r\n");
}

TEST(HelpVersionTest, EveryProgramAnswersAndDoesNothingElse) {
  for (const std::string& program : Programs()) {
    for (const std::string argument : {"--help", "-h", "--version"}) {
      SCOPED_TRACE(program + " " + argument);
      kalvo::TempFolder scratch;
      scratch.MakeFolder("cwd");
      const Outcome outcome = RunProgram(scratch, program, {argument});
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.keys_read, 0);
      EXPECT_TRUE(fs::is_empty(scratch / "cwd"));  // nothing written
      if (argument == "--version") {
        EXPECT_EQ(outcome.out, program + " (Kalvo) " KALVO_VERSION "\n");
      } else {
        EXPECT_EQ(outcome.out.rfind("Usage: " + program, 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find("Exit status"), std::string::npos);
        // The last line sends the reader on to the manual page.
        const std::string last =
            outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1);
        EXPECT_TRUE(last.starts_with("See " + program + "(1)")) << last;
      }
    }
  }
}

/// The usage lines of each program, as its help begins.
const std::map<std::string, std::string> kUsage = {
    {"kalvo30", "Usage: kalvo30 [--dry-run] CONFnnnn.CFG[/B][/M][/T][/F]\n"},
    {"kvconfig", "Usage: kvconfig\n"},
    {"kvcolors", "Usage: kvcolors\n"},
    {"kvinclud", "Usage: kvinclud [--dry-run]\n"},
    {"klvupd3", "Usage: klvupd3 [--dry-run]\n"},
    {"klvlist",
     "Usage: klvlist SETTINGS.FILE [--new-days=N | --new-since=YYYY-MM-DD]\n"
     "               [--out=FILE] [--utf8]\n"},
    {"kvview",
     "Usage: kvview FILE...\n"
     "       kvview --html [-o PAGE] [--title TEXT] [--] FILE...\n"},
};

std::string UsageError(const std::string& program, const std::string& message) {
  return program + ": " + message + "\n" + kUsage.at(program) + "Try '" + program +
         " --help' for more information.\n";
}

TEST(UsageErrorTest, TheSameRulesForEveryProgram) {
  enum class Folder {
    kMustNotBeRead,  // a Linux-style mistake: refused before anything is read
    kEmpty,          // the program runs and shows its DOS texts
  };
  struct Case {
    std::string program;
    std::vector<std::string> args;
    Folder folder;
    int status;
    std::string err;      // the message line after "program: "
    bool usage;           // the usage and "Try" follow the message
    std::string out_has;  // a DOS text the screen still shows
  };
  const Case cases[] = {
      // An option the program does not have: status 2, nothing read.
      {"klvlist",
       {"KLVLIST.CFG", "--new-dys=30"},
       Folder::kMustNotBeRead,
       2,
       "unknown option --new-dys=30",
       true,
       ""},
      {"klvlist",
       {"KLVLIST.CFG", "--utf-8"},
       Folder::kMustNotBeRead,
       2,
       "unknown option --utf-8",
       true,
       ""},
      {"kvview", {"--htm", "FILE"}, Folder::kMustNotBeRead, 2, "unknown option --htm", true, ""},
      {"kalvo30", {"CONF0012.CFG", "-b"}, Folder::kMustNotBeRead, 2, "unknown option -b", true, ""},
      {"kvconfig", {"--helpp"}, Folder::kMustNotBeRead, 2, "unknown option --helpp", true, ""},
      {"kvconfig",
       {"--helpp", "--help"},
       Folder::kMustNotBeRead,
       2,
       "unknown option --helpp",
       true,
       ""},
      {"kvcolors", {"-x"}, Folder::kMustNotBeRead, 2, "unknown option -x", true, ""},
      {"kvinclud", {"--all"}, Folder::kMustNotBeRead, 2, "unknown option --all", true, ""},
      {"klvupd3", {"--yes"}, Folder::kMustNotBeRead, 2, "unknown option --yes", true, ""},
      // A program that takes no arguments is given one.
      {"kvinclud", {"9999"}, Folder::kMustNotBeRead, 2, "unexpected argument 9999", true, ""},
      {"klvupd3", {"--dry-run", "Y"}, Folder::kMustNotBeRead, 2, "unexpected argument Y", true, ""},
      // A line of a program's own options that cannot be used.
      {"kvview", {"--html", "-o"}, Folder::kMustNotBeRead, 2, "-o needs a value", true, ""},
      {"kvview", {"-o", "PAGE", "FILE"}, Folder::kMustNotBeRead, 2, "-o needs --html", true, ""},
      {"kvview", {}, Folder::kMustNotBeRead, 2, "no file named", true, ""},
      // "--help" beside the program's line is still the help.
      {"kalvo30",
       {"CONF0012.CFG", "--help"},
       Folder::kMustNotBeRead,
       0,
       "",
       false,
       "Usage: kalvo30"},
      {"klvlist",
       {"--help", "KLVLIST.CFG"},
       Folder::kMustNotBeRead,
       0,
       "",
       false,
       "Usage: klvlist"},
      // A missing or malformed line: the DOS texts, then the usage.
      {"kalvo30",
       {},
       Folder::kEmpty,
       1,
       "no configuration file named",
       true,
       "ERROR: COMMAND LINE PARM(s) MISSING"},
      {"klvlist",
       {},
       Folder::kEmpty,
       1,
       "no settings file named",
       true,
       "Could not OPEN () Configuration File"},
      {"klvlist",
       {"KLVLIST.CFG", "--new-days=abc"},
       Folder::kEmpty,
       1,
       "--new-days=abc is not a number of days",
       true,
       "KLVList ERROR: --new-days=abc is not a number of days"},
      // DOS command lines as they always were.
      {"kalvo30",
       {"CONF0012.CFG/B"},
       Folder::kEmpty,
       1,
       "error 53 on CONF0012.CFG (",
       false,
       "CONFIG FILE (CONF0012.CFG) NOT FOUND"},
      {"kalvo30",
       {"conf0012.cfg", "/t"},
       Folder::kEmpty,
       1,
       "error 53 on CONF0012.CFG (",
       false,
       "CONFIG FILE (CONF0012.CFG) NOT FOUND"},
      {"kalvo30",
       {"CONF--help.CFG"},
       Folder::kEmpty,
       1,
       "error 53 on CONF--HELP.CFG (",
       false,
       "CONFIG FILE (CONF--HELP.CFG) NOT FOUND"},
      {"klvlist",
       {"KLVLIST.CFG"},
       Folder::kEmpty,
       1,
       "error 53 on KLVLIST.CFG (",
       false,
       "Could not OPEN (KLVLIST.CFG) Configuration File"},
      {"klvlist",
       {"--utf8", "KLVLIST.CFG"},
       Folder::kEmpty,
       1,
       "error 53 on KLVLIST.CFG (",
       false,
       "Could not OPEN (KLVLIST.CFG) Configuration File"},
      // After "--" a name that begins with a dash is a file's.
      {"kvview", {"--", "-b"}, Folder::kEmpty, 1, "-b (Linux path ", false, ""},
  };
  for (const Case& c : cases) {
    if (!Built(c.program)) continue;
    SCOPED_TRACE(c.program + " " + testing::PrintToString(c.args));
    kalvo::TempFolder scratch;
    scratch.MakeFolder("cwd");
    if (c.folder == Folder::kMustNotBeRead) PutBoardThatMustNotBeRead(scratch);
    const auto before = Contents(scratch);
    const Outcome outcome = RunProgram(scratch, c.program, c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(Contents(scratch), before);  // nothing written
    if (c.folder == Folder::kMustNotBeRead) {
      EXPECT_EQ(outcome.keys_read, 0);
      // No DRIVES.CFG message: the line was refused before it was read.
      EXPECT_EQ(outcome.err, c.err.empty() ? "" : UsageError(c.program, c.err));
      if (c.out_has.empty()) {
        EXPECT_EQ(outcome.out, "");
      }
    } else if (c.usage) {
      const std::string tail = UsageError(c.program, c.err);
      EXPECT_TRUE(outcome.err.ends_with(tail)) << outcome.err;
    } else {
      EXPECT_NE(outcome.err.find(c.program + ": " + c.err), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.err.find("Try '"), std::string::npos) << outcome.err;
    }
    EXPECT_NE(outcome.out.find(c.out_has), std::string::npos) << outcome.out;
  }
}

TEST(BlindTerminalTest, ADialogIsRefusedWhereItCannotBeShown) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    Start start;
    bool refused;
  };
  const Case cases[] = {
      {"kvconfig", {}, {.term = "dumb", .keys_from_terminal = true}, true},
      {"kvcolors", {}, {.term = std::nullopt, .keys_from_terminal = true}, true},
      {"kvinclud", {}, {.term = "", .keys_from_terminal = true}, true},
      {"klvupd3", {}, {.term = "dumb", .keys_from_terminal = true}, true},
      // The generator runs unattended and only listens for Esc: it still
      // runs, and prints its final screen as text.
      {"kalvo30", {"CONF0012.CFG"}, {.term = "dumb", .keys_from_terminal = true}, false},
      // Keys from a pipe are no one typing blind.
      {"kvcolors", {}, {.term = "dumb", .keys_from_terminal = false}, false},
  };
  for (const Case& c : cases) {
    if (!Built(c.program)) continue;
    SCOPED_TRACE(c.program + " TERM=" + c.start.term.value_or("(none)") +
                 (c.start.keys_from_terminal ? " keys from a terminal" : " keys from a file"));
    kalvo::TempFolder scratch;
    scratch.MakeFolder("cwd");
    PutBoardThatMustNotBeRead(scratch);
    const auto before = Contents(scratch);
    const Outcome outcome = RunProgram(scratch, c.program, c.args, c.start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(Contents(scratch), before);
    const std::string term_text =
        c.start.term && !c.start.term->empty() ? "TERM=" + *c.start.term : "TERM is not set";
    if (c.refused) {
      // Refused before DRIVES.CFG is read: only this message.
      EXPECT_EQ(outcome.err.rfind(
                    c.program + ": this terminal cannot show the screen (" + term_text + ")", 0),
                0u)
          << outcome.err;
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_EQ(outcome.out, "");
    } else {
      EXPECT_NE(outcome.err.find("DRIVES.CFG"), std::string::npos) << outcome.err;
    }
  }
}

}  // namespace
