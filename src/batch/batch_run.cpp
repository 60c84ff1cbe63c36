#include "batch/batch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "batch/output_spool.h"
#include "batch/user_stop.h"
#include "common/text_helpers.h"
#include "platform/commands/child_process.h"
#include "platform/commands/stop_signals.h"
#include "platform/host_path.h"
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

/// Program `path` run in `folder` with the command tail as its one argument
/// (none when the tail is empty), so that the program reads the tail
/// exactly as written, after --dry-run for a dry run; a stop signal that
/// reaches kvbatch while it runs is passed on to it.
ChildStart ProgramStart(const std::string& path, const std::string& tail, const std::string& folder,
                        bool dry_run) {
  ChildStart start;
  start.path = path;
  start.argv.push_back(HostLastName(path));
  if (dry_run) start.argv.push_back("--dry-run");
  if (!tail.empty()) start.argv.push_back(tail);
  start.folder = folder;
  start.stops = ChildStops::kPassedOn;
  return start;
}

/// A stop signal as the sysop knows it.
std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Ctrl-C";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return strsignal(signal);
  }
}

/// A quiet run's hold on one program's standard output and error.
struct HeldOutput {
  OutputSpool output;
  OutputSpool errors;
  std::string error() const { return output.ok() ? errors.error() : output.error(); }
};

/// /dev/null open for reading, closed with the object.
class NullInput {
 public:
  explicit NullInput(bool wanted) : fd_(wanted ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1) {}
  ~NullInput() {
    if (fd_ >= 0) ::close(fd_);
  }
  NullInput(const NullInput&) = delete;
  NullInput& operator=(const NullInput&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

BatchRun::BatchRun(std::string program_dir, std::string name, std::ostream& out, std::ostream& err,
                   BatchOptions options)
    : program_dir_(std::move(program_dir)),
      name_(std::move(name)),
      out_(out),
      err_(err),
      options_(options) {}

int BatchRun::Run(const BatchFile& file) {
  folders_.emplace(file.folder);
  std::string error;
  if (!folders_->LoadDriveConfig(&error)) {
    // Every program would stop at start for it too.
    Warn("kvbatch: " + name_ + ": " + error + " (in " + file.folder + "); nothing was run");
    return 1;
  }
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    stop_reason_.clear();
    const bool go_on = RunLine(number, file.lines[i]);
    const int signal = stop_signals::Received();
    if (go_on && signal == 0) continue;
    Worst(signal != 0 ? 128 + signal : kStatusInterrupted);
    std::string report = "kvbatch: " + name_ + ": stopped after line " + std::to_string(number) +
                         " (" + (stop_reason_.empty() ? SignalName(signal) : stop_reason_) + ")";
    if (i + 1 < file.lines.size()) report += "; the lines after it were not run";
    Warn(report);
    break;
  }
  Summary();
  return worst_;
}

bool BatchRun::RunLine(int number, const std::string& text) {
  const BatchLine line = ParseBatchLine(text);
  // As on DOS, a label is never shown.
  const bool echo_this = echo_ && !line.quiet && line.kind != BatchLine::Kind::kBlank &&
                         line.kind != BatchLine::Kind::kLabel;
  if (echo_this) Tell(cp437::ToUtf8(text));
  switch (line.kind) {
    case BatchLine::Kind::kBlank:
    case BatchLine::Kind::kRemark:
    case BatchLine::Kind::kLabel:
      break;
    case BatchLine::Kind::kEchoOff:
      echo_ = false;
      break;
    case BatchLine::Kind::kEchoOn:
      echo_ = true;
      break;
    case BatchLine::Kind::kEchoState:
      Tell(echo_ ? "ECHO is on" : "ECHO is off");
      break;
    case BatchLine::Kind::kEchoText:
      Tell(cp437::ToUtf8(line.text));
      break;
    case BatchLine::Kind::kClear:
      // Only a person's screen is cleared: a report keeps what came before,
      // and so does a dry run, whose lines are its report.
      if (options_.terminal && !options_.quiet && !options_.dry_run) {
        out_ << "\x1b[H\x1b[2J";
        out_.flush();
      }
      break;
    case BatchLine::Kind::kDrive:
    case BatchLine::Kind::kChangeDir:
      ChangeFolder(number, text, line);
      break;
    case BatchLine::Kind::kPause:
      return Pause();
    case BatchLine::Kind::kProgram:
      return RunProgram(number, text, line);
    case BatchLine::Kind::kUnknown:
      Skip(number, text, line.reason);
      break;
  }
  return true;
}

bool BatchRun::Pause() {
  // A pause only gives a person time to read: headless there is nobody to
  // press a key, and the piped input belongs to the programs. A quiet run
  // shows nothing to read, and a dry run is not to be held up.
  if (!options_.wait_for_key || options_.quiet || options_.dry_run) return true;
  err_.flush();
  out_ << "Press any key to continue . . .";
  out_.flush();
  const bool key = options_.wait_for_key();
  out_ << '\n';
  out_.flush();
  if (key) return true;
  const int signal = stop_signals::Received();
  stop_reason_ =
      signal == 0 || signal == SIGINT ? "Ctrl-C at PAUSE" : SignalName(signal) + " at PAUSE";
  return false;
}

void BatchRun::ChangeFolder(int number, const std::string& text, const BatchLine& line) {
  const std::string& path = line.text;
  std::string error;
  if (line.kind == BatchLine::Kind::kDrive) {
    error = folders_->ChangeDrive(path);
  } else if (path.empty() || (path.size() == 2 && path[1] == ':')) {
    // CD alone, or with a drive alone, shows where it is, as DOS does.
    std::string shown;
    error = folders_->Show(path, &shown);
    if (error.empty()) Tell(cp437::ToUtf8(shown));
  } else {
    error = folders_->ChangeDir(path);
  }
  if (!error.empty()) Skip(number, text, error);
}

void BatchRun::Skip(int number, const std::string& text, const std::string& reason) {
  ++skipped_;
  Worst(1);
  Warn(Where(number, text) + reason + (options_.dry_run ? ", would be skipped" : ", skipped"));
}

bool BatchRun::RunProgram(int number, const std::string& text, const BatchLine& line) {
  ++programs_;
  const std::string path = program_dir_ + "/" + line.program;
  if (::access(path.c_str(), F_OK) != 0) {
    ++failed_;
    Worst(kStatusNotInstalled);
    Warn(Where(number, text) + line.program + " is not installed in " + program_dir_);
    return true;
  }
  if (options_.dry_run && !HasDryRun(line.program)) {
    ListProgram(number, text, line, path);
    return true;
  }
  ChildStart start = ProgramStart(path, line.text, folders_->current(), options_.dry_run);
  std::optional<HeldOutput> held;
  if (options_.quiet) {
    held.emplace();
    if (held->output.ok() && held->errors.ok()) {
      start.output_fd = held->output.fd();
      start.error_fd = held->errors.fd();
    } else {
      // Better a report than none: the output goes through as without
      // --quiet.
      Warn(Where(number, text) + "its output cannot be held (" + held->error() +
           "), so it is shown as it comes");
      held.reset();
    }
  }
  const NullInput null_input(options_.programs_read_nothing);
  start.input_fd = null_input.fd();
  const ChildResult result = RunChild(start);
  if (!result.started) {
    ++failed_;
    Worst(kStatusCannotStart);
    Warn(Where(number, text) + "cannot start " + path + ": " + std::strerror(result.start_errno));
    return true;
  }
  if (result.status != 0) ++failed_;
  Worst(result.status);
  std::string report = Where(number, text) + "exit status " + std::to_string(result.status);
  if (result.signal != 0) report += std::string(" (") + strsignal(result.signal) + ")";
  if (!held) {
    Say(out_, report);
  } else if (result.status != 0 || held->errors.Size() > 0) {
    // A failure, or a warning on standard error: the program's report, its
    // warnings, then how it ended.
    attention_ = true;
    err_.flush();
    const bool output_whole = held->output.CopyTo(out_);
    const bool errors_whole = held->errors.CopyTo(err_);
    if (!output_whole || !errors_whole)
      Warn(Where(number, text) + "its held output could not be read back whole");
    Say(out_, report);
  }
  // A stop the user asked for in the program (a key it read itself, which
  // kvbatch never sees), or a stop signal that ended it, ends the batch.
  stop_reason_ = UserStopReason(line.program, line.text, result.status);
  if (stop_reason_.empty() &&
      (result.signal == SIGINT || result.signal == SIGTERM || result.signal == SIGHUP)) {
    stop_reason_ = line.program + " was ended by " + SignalName(result.signal);
  }
  return stop_reason_.empty();
}

void BatchRun::ListProgram(int number, const std::string& text, const BatchLine& line,
                           const std::string& path) {
  // Its changes could not be foreseen, so it is not started at all.
  ++not_run_;
  std::string command = path;
  if (!line.text.empty()) command += " " + Quoted(cp437::ToUtf8(line.text));
  Tell(Where(number, text) + "would run " + command + " in " + folders_->current() + "; not run, " +
       line.program + " has no dry run");
}

std::string BatchRun::Where(int number, const std::string& text) const {
  std::string shown = cp437::ToUtf8(text);
  if (TrimRight(text).ends_with(':')) shown = Quoted(shown);
  return "kvbatch: " + name_ + " line " + std::to_string(number) + ": " + shown + ": ";
}

// Flushing the other stream first keeps messages in order when both go to one place; flushing this
// one puts the line out before the next program starts.
void BatchRun::Say(std::ostream& stream, const std::string& line) {
  // The other stream may hold text written before this line.
  (&stream == &out_ ? err_ : out_).flush();
  stream << line << '\n';
  stream.flush();
}

void BatchRun::Tell(const std::string& line) {
  if (!options_.quiet) Say(out_, line);
}

void BatchRun::Warn(const std::string& line) {
  attention_ = true;
  Say(err_, line);
}

// The status only ever rises: after a 1, a program that returns 0 leaves it at 1 and one that
// returns 130 lifts it to 130.
void BatchRun::Worst(int status) { worst_ = std::max(worst_, status); }

void BatchRun::Summary() {
  if (options_.quiet && !attention_ && worst_ == 0) return;
  std::string summary = "kvbatch: " + name_ + ": " + (options_.dry_run ? "dry run: " : "") +
                        Plural(programs_, "program");
  if (options_.dry_run) summary += ", " + std::to_string(not_run_) + " not run";
  summary += ", " + std::to_string(failed_) + " failed";
  if (skipped_ > 0) summary += ", " + Plural(skipped_, "line") + " skipped";
  Say(out_, summary + "; exit status " + std::to_string(worst_));
}

}  // namespace kalvo
