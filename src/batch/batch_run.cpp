/*
 * Runs the lines of a batch file in order, and keeps the counts and the highest exit status for a
 * closing summary. Run gives each line to RunLine, which parses it and either acts on it or passes
 * a program call to RunProgram; in a dry run ListProgram takes the call and starts nothing. A
 * false travelling back up means stop. Programs that fail and lines that are skipped only raise
 * the status, and the batch goes on.
 */
#include "batch/batch_run.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "batch/child_process.h"
#include "batch/stop_signals.h"
#include "platform/screen/cp437.h"

namespace kalvo {

namespace {

constexpr int kStatusInterrupted = 130;  // as a shell reports Ctrl-C

std::string Plural(int count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

/// The tail as a shell would quote it, so blanks at its ends show.
std::string Quoted(const std::string& tail) {
  // A quote inside the tail closes the string, is written escaped and opens it again: it's becomes
  // 'it'\''s'.
  std::string quoted = "'";
  for (char c : tail) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

BatchRun::BatchRun(std::string program_dir, std::string name, std::ostream& out, std::ostream& err,
                   BatchOptions options)
    : program_dir_(std::move(program_dir)),
      name_(std::move(name)),
      out_(out),
      err_(err),
      options_(options) {}

// The counts, the echo state and the worst status are members and are not reset here, so a second
// call on the same object would add to those of the first.
int BatchRun::Run(const BatchFile& file) {
  folder_ = file.folder;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (!RunLine(number, file.lines[i])) {
      // A stop signal gives 128 plus its number, so SIGTERM (15) gives 143. With no signal
      // received here, it was the program that was interrupted, and the status is 130.
      const int signal = stop_signals::Received();
      Worst(signal != 0 ? 128 + signal : kStatusInterrupted);
      // When the last line was the one interrupted, nothing was left out and the message is not
      // needed.
      if (i + 1 < file.lines.size()) {
        Say(err_, "kvbatch: " + name_ + ": stopped after line " + std::to_string(number) +
                      "; the lines after it were not run");
      }
      break;
    }
  }
  // Also reached after a stop, so the counts so far are reported either way.
  Summary();
  return worst_;
}

bool BatchRun::RunLine(int number, const std::string& text) {
  // Catches a signal that arrived between two lines, before anything of the next line is echoed or
  // run.
  if (stop_signals::Received() != 0) return false;
  const BatchLine line = ParseBatchLine(text);
  // A dry run returns before the echo handling: it neither shows the lines nor follows ECHO and
  // CLS, and reports only programs and unknown lines.
  if (options_.dry_run) {
    if (line.kind == BatchLine::Kind::kProgram) {
      ListProgram(number, text, line);
    } else if (line.kind == BatchLine::Kind::kUnknown) {
      ++skipped_;
      Worst(1);
      Say(err_, Where(number, text) + line.reason + ", would be skipped");
    }
    return true;
  }

  // Decided before the switch changes echo_, so a plain "ECHO OFF" is still shown while echo is
  // on, and "@ECHO OFF" is not.
  const bool echo_this = echo_ && !line.quiet && line.kind != BatchLine::Kind::kBlank;
  if (echo_this) Say(out_, cp437::ToUtf8(text));
  switch (line.kind) {
    case BatchLine::Kind::kBlank:
    case BatchLine::Kind::kRemark:
      break;
    case BatchLine::Kind::kEchoOff:
      echo_ = false;
      break;
    case BatchLine::Kind::kEchoOn:
      echo_ = true;
      break;
    case BatchLine::Kind::kEchoState:
      Say(out_, echo_ ? "ECHO is on" : "ECHO is off");
      break;
    case BatchLine::Kind::kEchoText:
      Say(out_, cp437::ToUtf8(line.text));
      break;
    case BatchLine::Kind::kClear:
      // Only a person's screen is cleared: a report keeps what came before.
      if (options_.terminal) {
        out_ << "\x1b[H\x1b[2J";
        out_.flush();
      }
      break;
    case BatchLine::Kind::kProgram:
      return RunProgram(number, text, line);
    case BatchLine::Kind::kUnknown:
      ++skipped_;
      Worst(1);
      Say(err_, Where(number, text) + line.reason + ", skipped");
      break;
  }
  return true;
}

// Returns false only when the batch has to stop. A program that is missing, cannot be started or
// ends with an error is counted as failed, and the next line still runs.
bool BatchRun::RunProgram(int number, const std::string& text, const BatchLine& line) {
  ++programs_;
  const std::string path = program_dir_ + "/" + line.program;
  // Tests only that the file exists; one that exists but cannot be started is reported after
  // RunChild.
  if (::access(path.c_str(), F_OK) != 0) {
    ++failed_;
    Worst(kStatusNotInstalled);
    Say(err_, Where(number, text) + line.program + " is not installed in " + program_dir_);
    return true;
  }
  const ChildResult result = RunChild(path, line.text, folder_);
  if (!result.started) {
    ++failed_;
    Worst(kStatusCannotStart);
    Say(err_,
        Where(number, text) + "cannot start " + path + ": " + std::strerror(result.start_errno));
    return true;
  }
  if (result.status != 0) ++failed_;
  Worst(result.status);
  std::string report = Where(number, text) + "exit status " + std::to_string(result.status);
  if (result.signal != 0) report += std::string(" (") + strsignal(result.signal) + ")";
  Say(out_, report);
  // Ctrl-C in the program, or a stop signal for the whole run, ends the
  // batch as it ended the program.
  const bool interrupted = result.status == kStatusInterrupted || result.signal == SIGINT ||
                           result.signal == SIGTERM || result.signal == SIGHUP;
  // A stop signal received while the program ran ends the batch even if the program itself
  // returned 0.
  return !interrupted && stop_signals::Received() == 0;
}

// The dry-run counterpart of RunProgram: it makes the same check for the file but only prints the
// command. A missing program counts as status 1 here, not kStatusNotInstalled.
void BatchRun::ListProgram(int number, const std::string& text, const BatchLine& line) {
  ++programs_;
  const std::string path = program_dir_ + "/" + line.program;
  if (::access(path.c_str(), F_OK) != 0) {
    ++failed_;
    Worst(1);
    Say(err_, Where(number, text) + line.program + " is not installed in " + program_dir_);
    return;
  }
  std::string command = path;
  if (!line.text.empty()) command += " " + Quoted(cp437::ToUtf8(line.text));
  Say(out_, Where(number, text) + "would run " + command + " in " + folder_);
}

std::string BatchRun::Where(int number, const std::string& text) const {
  return "kvbatch: " + name_ + " line " + std::to_string(number) + ": " + cp437::ToUtf8(text) +
         ": ";
}

// Flushing the other stream first keeps messages in order when both go to one place; flushing this
// one puts the line out before the next program starts.
void BatchRun::Say(std::ostream& stream, const std::string& line) {
  // The other stream may hold text written before this line.
  (&stream == &out_ ? err_ : out_).flush();
  stream << line << '\n';
  stream.flush();
}

// The status only ever rises: after a 1, a program that returns 0 leaves it at 1 and one that
// returns 130 lifts it to 130.
void BatchRun::Worst(int status) { worst_ = std::max(worst_, status); }

// A run might end with "kvbatch: HEADS.BAT: 3 programs, 1 failed, 1 line skipped; exit status 1".
// The program count includes those not installed, and a dry run leaves out the exit status.
void BatchRun::Summary() {
  std::string summary = "kvbatch: " + name_ + ": " + Plural(programs_, "program") +
                        (options_.dry_run ? " to run" : "") + ", " + std::to_string(failed_) +
                        (options_.dry_run ? " not installed" : " failed");
  if (skipped_ > 0) summary += ", " + Plural(skipped_, "line") + " skipped";
  if (!options_.dry_run) summary += "; exit status " + std::to_string(worst_);
  Say(out_, summary);
}

}  // namespace kalvo
