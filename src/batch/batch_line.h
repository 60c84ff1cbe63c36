// One line of a DOS batch file as kvbatch understands it: the few commands
// a batch file of the suite holds, or a call of one of the suite's programs.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

struct BatchLine {
  enum class Kind {
    kBlank,      ///< nothing to do: an empty line or only blanks
    kRemark,     ///< REM ...
    kEchoOff,    ///< ECHO OFF
    kEchoOn,     ///< ECHO ON
    kEchoState,  ///< ECHO alone: tells whether echo is on
    kEchoText,   ///< ECHO text, ECHO. (an empty line)
    kClear,      ///< CLS
    kLabel,      ///< :NAME, and the "::" comments that are labels too
    kDrive,      ///< X: alone: a change of the current drive
    kChangeDir,  ///< CD or CHDIR, with or without a path
    kPause,      ///< PAUSE
    kProgram,    ///< a program of the suite with its command tail
    kUnknown,    ///< anything else: reported and skipped
  };
  Kind kind = Kind::kBlank;
  /// The line began with "@": it is not echoed even when echo is on.
  bool quiet = false;
  /// kEchoText: the text to show. kProgram: the command tail, everything
  /// after the blanks that follow the program's name, as written. kDrive:
  /// the drive, "C:". kChangeDir: the path, blanks around it removed
  /// (empty for CD alone).
  std::string text;
  /// kProgram: the Linux name of the program ("kalvo30").
  std::string program;
  /// kUnknown: why the line is not run.
  std::string reason;
};

/// The Linux name of the suite's program that a batch command word names,
/// with or without a path and ".EXE", in any case ("D:\KALVO\KALVO30.EXE"
/// is "kalvo30"); empty when the word names none of them.
std::string SuiteProgramOf(std::string_view command_word);

/// Whether the suite's program `program` ("kalvo30") takes --dry-run
/// before its DOS command line: kalvo30, kvinclud and klvupd3.
bool HasDryRun(std::string_view program);

/// Reads one line (its line end already removed).
BatchLine ParseBatchLine(std::string_view line);

}  // namespace kalvo
