// Start-up, command line, the main sequence and every way the run ends.
#include <string>
#include <utility>

#include "common/board_file_names.h"
#include "common/field_edit.h"
#include "common/number_mask.h"
#include "common/text_helpers.h"
#include "generator/generator.h"
#include "platform/keyboard/keys.h"

namespace kalvo {

namespace {

const std::string kNoneUpdated = "          Directories Updated: NONE ";
const std::string kSomeUpdated = "            Directories Updated: ";

}  // namespace

int RunKalvo30(Platform& platform, const std::string& command_tail, int scan_threads,
               bool dry_run) {
  Generator generator(platform, scan_threads, dry_run);
  return generator.Run(command_tail);
}

Generator::Generator(Platform& platform, int scan_threads, bool dry_run)
    : platform_(platform),
      dry_run_(dry_run),
      screen_(platform.console),
      guard_(platform, screen_,
             [this] {
               CloseAllFiles();
               FinishProgram(1);
             }),
      menu_(platform, guard_, screen_),
      headers_(platform, guard_, screen_, menu_),
      config_(platform.files, guard_, screen_),
      scan_threads_(scan_threads) {
  guard_.SetDryRun(dry_run_);
  if (dry_run_) headers_.SetDryRun(&plan_);
}

Generator::~Generator() { RemoveTraps(); }

int Generator::Run(const std::string& command_tail) {
  // Every header file the run writes goes under a temporary name that is
  // not there yet, and a name not spelled as on disk is looked up in its
  // folder's names: kept for the run, that is one reading of the header
  // folder, not one per header. Only for the names the run writes itself
  // (header files, backups, their temporary names, NEWCFG, the menu's
  // .NEW): DIR files, included files and the other files of the board,
  // which other programs may make during the run, are looked up on disk
  // each time, as before.
  platform_.files.CacheFolderNames(true, IsGeneratorOutputName);
  int status = 1;  // RunGenerator always ends through FinishProgram
  try {
    StartUp();
    ParseCommandLine(command_tail);
    RunGenerator();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  RemoveTraps();
  platform_.files.CacheFolderNames(false);
  folder_lock_.reset();
  if (dry_run_ && !planned_end_) PlanWorkFilesLeft();
  if (dry_run_ && platform_.report != nullptr) {
    plan_.Print(*platform_.report);
    *platform_.report << plan_.CountLine() << std::flush;
  }
  return status;
}

void Generator::InstallTraps() {
  auto shutdown = [this] { UserShutdown(2); };
  auto lock_key = [this] { LockKeyTrap(platform_); };
  platform_.keyboard.SetTrap(keys::kEsc, shutdown);
  // Ctrl-C is the Linux user's way to stop a program: the same clean
  // shutdown as Esc, with nothing replaced.
  platform_.keyboard.SetTrap(keys::kCtrlC, shutdown);
  platform_.keyboard.SetTrap(keys::kCapsLock, lock_key);
  platform_.keyboard.SetTrap(keys::kNumLock, lock_key);
}

void Generator::RemoveTraps() {
  for (const std::string& key : {keys::kEsc, keys::kCtrlC, keys::kCapsLock, keys::kNumLock}) {
    platform_.keyboard.SetTrap(key, {});
  }
}

void Generator::EnableShutdownKeys(bool enabled) {
  platform_.keyboard.EnableTrap(keys::kEsc, enabled);
  platform_.keyboard.EnableTrap(keys::kCtrlC, enabled);
}

void Generator::StartUp() {
  InstallTraps();
  platform_.console.SetColor(7, 0);
  platform_.console.ResetTextWindow();
  platform_.console.ClearWindow();
  screen_.DrawProgressScreen();
}

void Generator::ParseCommandLine(const std::string& command_tail) {
  std::string text = UpperAscii(TrimLeft(command_tail));
  if (TrimRight(text).empty()) {
    screen_.ShowStatus(std::string(20, ' ') + "ERROR: COMMAND LINE PARM(s) MISSING", 0, 7);
    screen_.NoteErrorShown();
    FinishProgram(1);
  }
  menu_only_ = text.find("/M") != std::string::npos;
  backup_ = text.find("/B") != std::string::npos;
  test_mode_ = text.find("/T") != std::string::npos;
  force_ = text.find("/F") != std::string::npos;
  std::size_t slash = text.find('/');
  std::string_view name = text;
  if (slash != std::string::npos && slash > 0) name = name.substr(0, slash);
  config_name_ = std::string(TrimRight(name));
  conference_ = ConferenceTextOfConfig(config_name_);
  name_text_ = NameTextOfConfig(config_name_);
  platform_.console.SetColor(14, 0);
  platform_.console.PrintAt(4, 23, conference_);
}

void Generator::RunGenerator() {
  int error = config_.OpenConfig(config_name_);
  if (error != 0) {
    platform_.files.ReportFailure(error);
    ShowStartError("** ERROR: CONFIG FILE (" + config_name_ +
                   ") NOT FOUND! ERR:" + std::to_string(error));
  }
  // NEWCFG is made only when the configuration file changes, so it no
  // longer keeps a second run in this folder from writing beside this
  // one: the lock on the folder does, and waits as a NEWCFG held by
  // another run was waited for. A dry run writes nothing and takes none.
  if (!dry_run_) {
    error = guard_.Guarded([&] { return platform_.files.LockCurrentFolder(&folder_lock_); });
    if (error != 0) {
      platform_.files.ReportFailure(error);
      ShowStartError("** ERROR: (NEWCFG) FILE OPEN ERROR!  ERR=" + std::to_string(error));
    }
  }
  config_.OpenNewConfig(dry_run_);
  colour_file_name_ = ColourFileOfConfig(config_name_);
  ReadBoardName();
  ReadMenuLine();
  platform_.console.SetColor(14, 0);
  platform_.console.PrintAt(4, 50, menu_.menu_path());
  platform_.console.SetTextWindow(8, 22);

  error = menu_.Open(test_mode_, dry_run_);
  if (error != 0) {
    guard_.ClearError();
    platform_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE " + menu_.temp_name() +
                         " ON OPEN!   ERR:" + std::to_string(error));
    EndRunEarly();
  }
  menu_.WriteMenuTop(colour_file_name_);
  // A forced run scans every directory: the workers start at once. Any
  // other run starts them at its first directory that changed, so a run
  // with nothing to scan starts no thread.
  if (force_) StartScanAhead(0);
  while (!config_.ConfigAtEnd()) ProcessRecordLine();
  menu_.WriteTotals();
  EndOfRun();
}

void Generator::ShowStartError(const std::string& text) {
  guard_.ClearError();
  screen_.NoteErrorShown();
  screen_.ShowStatus(std::string(10, ' ') + text, 14, 7);
  platform_.console.SetColor(7, 0);
  platform_.console.Locate(platform_.console.row(), 79);
  platform_.console.PrintLine(" ");
  FinishProgram(1);
}

void Generator::EndRunEarly() {
  ended_early_ = true;
  EndOfRun();
}

void Generator::EndOfRun() {
  int headers_written = headers_.headers_written();
  const std::string& menu_path = menu_.menu_path();
  std::string summary = headers_written == 0 ? kNoneUpdated + " Menu: " + menu_path
                                             : kSomeUpdated + DirectoryText(headers_written) +
                                                   "    Menu: " + menu_path;
  screen_.ShowStatus(summary, 1, 7);
  Console& console = platform_.console;
  console.ResetTextWindow();
  console.Locate(24, 78);
  console.PrintLine(" ");
  console.SetColor(0, 4);
  console.PrintAt(25, 2, std::string(77, ' '));
  console.SetColor(14, 4);
  console.PrintAt(25, 9, "Totals:");
  console.PrintAt(25, 57, FormatMask(menu_.total_files(), kMask7));
  console.PrintAt(25, 65, FormatMask(menu_.total_bytes(), kMask13));
  console.SetColor(7, 0);

  // The files are put in place in one go: a shutdown key pressed now would
  // leave a new configuration file beside an old menu.
  EnableShutdownKeys(false);
  if (ended_early_) config_.CopyRestOfConfig();
  if (dry_run_) {
    PlanReplacedFiles();
    FinishProgram(screen_.error_shown() ? 1 : 0);
  }
  config_.ReplaceConfigFile(SyncReplacedFiles());

  bool menu_written = menu_.is_open();
  if (menu_written) menu_.CloseMenu(!test_mode_ && !ended_early_);
  if (guard_.error_flag() || menu_.error() != 0) {
    int error = menu_.error() != 0 ? menu_.error() : guard_.error_number();
    guard_.ClearError();
    platform_.files.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE ( " + menu_.temp_name() + " ) ON CLOSE " +
                         std::to_string(error));
    FinishProgram(1);
  }
  // After an early end the menu is incomplete: it stays in the temporary
  // menu file and the DIR menu keeps its last complete form.
  if (!test_mode_ && !ended_early_ && menu_written) {
    int error = menu_.ReplaceMenu();
    if (error != 0) {
      guard_.ClearError();
      platform_.files.ReportFailure(error);
      screen_.ShowRowError("** ERR: FILE ( " + menu_.temp_name() + " ) ON CLOSE " +
                           std::to_string(error));
    }
  }
  FinishProgram(screen_.error_shown() ? 1 : 0);
}

void Generator::PlanWorkFilesLeft() {
  DosFiles& files = platform_.files;
  for (const auto& [made, name] : {std::pair{config_.work_file_made(), config_.work_file_name()},
                                   std::pair{menu_.work_file_made(), menu_.temp_name()}}) {
    if (!made) continue;
    plan_.Add(files.FileExists(name) ? PlannedChange::kReplace : PlannedChange::kCreate,
              files.WithLinuxPath(name));
  }
}

void Generator::PlanReplacedFiles() {
  planned_end_ = true;
  DosFiles& files = platform_.files;
  config_.ReplaceConfigFile();
  if (config_.would_replace())
    plan_.Add(PlannedChange::kReplace, files.WithLinuxPath(config_name_));
  if (!menu_.is_open()) return;
  menu_.CloseMenu(!test_mode_ && !ended_early_);
  // The menu takes the DIR menu's place after a complete run; in test mode
  // or after an early end it stays under its temporary name.
  const bool replaced = !test_mode_ && !ended_early_;
  if (replaced && !menu_.differs()) return;
  const std::string& name = replaced ? menu_.menu_path() : menu_.temp_name();
  plan_.Add(files.FileExists(name) ? PlannedChange::kReplace : PlannedChange::kCreate,
            files.WithLinuxPath(name));
}

int Generator::SyncReplacedFiles() {
  // The header files and backups of the run wait to take their places
  // until their bytes are on the disk. The configuration file's stamps say
  // which directories are done, so those files must be in place on the
  // disk before it takes the old one's place: else a power cut could leave
  // a stamp saying "done" beside a header file that never reached the
  // disk. Until then the old configuration file has the old stamps, and
  // the next run writes every such file again. Their data syncs share
  // commits of the journal, and each folder is synced once; nothing waits
  // for what other programs left to write on the same disk.
  int error = guard_.Guarded([&] { return platform_.files.SyncPendingReplaces(); });
  guard_.ClearError();
  return error;
}

void Generator::UserShutdown(int status) {
  // A second Esc or Ctrl-C now is an ordinary key: removed traps would let
  // a Ctrl-C cut the shutdown short.
  EnableShutdownKeys(false);
  Console& console = platform_.console;
  console.ResetTextWindow();
  CloseAllFiles();
  console.SetColor(31, 1);
  console.Locate(24, 1);
  console.PrintLine(std::string(15, ' ') + "User Requested ShutDown [Esc]ape Key Pressed. Bye!" +
                    std::string(13, ' '));
  console.SetColor(7, 0);
  console.PrintAt(25, 1, std::string(79, ' '));
  FinishProgram(status);
}

void Generator::FinishProgram(int status) {
  // The traps stay (switched off) until Run has caught the exit, so a
  // Ctrl-C pressed now cannot turn the end of the run into an interruption.
  EnableShutdownKeys(false);
  CloseAllFiles();
  platform_.console.SetColor(7, 0);
  platform_.console.Locate(25, 1);
  platform_.console.Present();
  throw ProgramExit{status};
}

void Generator::CloseAllFiles() {
  // The workers first: Esc stops them at once.
  if (scan_) scan_->Stop();
  config_.CloseFiles();
  menu_.CloseFile();
  dir_file_.reset();
  // A run cut short (an error, Esc) still puts the header files and
  // backups it finished in place, each once its bytes are on the disk, as
  // it did when each took its place at once; the configuration file keeps
  // the old stamps.
  platform_.files.SyncPendingReplaces();
}

}  // namespace kalvo
