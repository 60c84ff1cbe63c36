// The entry of every program on the real machine: builds the platform from
// the terminal (or, without one, from plain standard input and output),
// runs the program, and leaves the terminal as it was found.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace kalvo {

struct RunOptions {
  /// Without a terminal on standard output, write every line as it is
  /// ended (a running report) instead of the final screen at exit.
  bool stream_lines = false;
  /// The program is a dialog: it waits for answers and keys typed while
  /// its screen is read. Started from a terminal that cannot show that
  /// screen (TERM=dumb, or no TERM), it would be answered blind, so it is
  /// refused before anything is read. A program that runs unattended
  /// (kalvo30, klvlist) prints its plain text there instead.
  bool dialog = false;
  /// Draw no screen at all, on a terminal too (a dry run, whose lines on
  /// standard output are all it shows): the program runs as without a
  /// terminal, with its report on standard output and its notices on
  /// standard error, and no final screen is printed.
  bool no_screen = false;
  /// Written on standard error at the end, after the file diagnostics: the
  /// usage, for a command line that was missing or malformed and that the
  /// screen has already refused in its DOS words.
  std::string usage_error = {};
};

/// The program: receives the platform and the command tail (the arguments
/// joined by single blanks, as DOS handed a program its command line), and
/// returns the exit status.
using Program = std::function<int(Platform& platform, const std::string& command_tail)>;

/// Runs `program` on the real platform and returns the exit status for
/// main. A dialog refused on a blind terminal, a malformed DRIVES.CFG and
/// input that ended during a key wait end the program with a message on
/// standard error and status 1; Ctrl-C
/// without a trap ends it with status 130, as a shell reports it.
int RunWithRealPlatform(int argc, char** argv, const Program& program, RunOptions options = {});

/// The process's current folder, the current directory of the DOS files
/// of a program (also of one that draws no screen, as the viewer).
std::string CurrentHostDir();

/// The folder of this executable: the suite's programs are installed
/// beside it.
std::string ProgramDir();

}  // namespace kalvo
