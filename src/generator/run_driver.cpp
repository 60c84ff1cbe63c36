// Start-up, command line, the main sequence and every way the run ends.
#include <string>

#include "common/board_file_names.h"
#include "common/field_edit.h"
#include "common/number_mask.h"
#include "common/text_helpers.h"
#include "generator/generator.h"
#include "generator/menu_text.h"
#include "platform/keyboard/keys.h"

namespace kalvo {

namespace {

const std::string kNoneUpdated = "          Directories Updated: NONE ";
const std::string kSomeUpdated = "            Directories Updated: ";

}  // namespace

int RunKalvo30(Platform& platform, const std::string& command_tail) {
  Generator generator(platform);
  return generator.Run(command_tail);
}

Generator::Generator(Platform& platform) : p_(platform) {}

Generator::~Generator() { RemoveTraps(); }

int Generator::Run(const std::string& command_tail) {
  try {
    StartUp();
    ParseCommandLine(command_tail);
    RunGenerator();
  } catch (const ProgramExit& exit) {
    RemoveTraps();
    return exit.status;
  }
  RemoveTraps();
  return 1;  // RunGenerator always ends through FinishProgram
}

void Generator::InstallTraps() {
  auto shutdown = [this] { UserShutdown(2); };
  auto lock_key = [this] { LockKeyTrap(p_); };
  p_.keyboard.SetTrap(keys::kEsc, shutdown);
  // Ctrl-C is the Linux user's way to stop a program: the same clean
  // shutdown as Esc, with nothing replaced.
  p_.keyboard.SetTrap(keys::kCtrlC, shutdown);
  p_.keyboard.SetTrap(keys::kCapsLock, lock_key);
  p_.keyboard.SetTrap(keys::kNumLock, lock_key);
}

void Generator::RemoveTraps() {
  for (const std::string& key : {keys::kEsc, keys::kCtrlC, keys::kCapsLock, keys::kNumLock}) {
    p_.keyboard.SetTrap(key, {});
  }
}

void Generator::EnableShutdownKeys(bool enabled) {
  p_.keyboard.EnableTrap(keys::kEsc, enabled);
  p_.keyboard.EnableTrap(keys::kCtrlC, enabled);
}

void Generator::StartUp() {
  InstallTraps();
  p_.console.SetColor(7, 0);
  p_.console.ResetTextWindow();
  p_.console.ClearWindow();
  DrawProgressScreen();
}

void Generator::ParseCommandLine(const std::string& command_tail) {
  std::string text = UpperAscii(TrimLeft(command_tail));
  if (TrimRight(text).empty()) {
    ShowStatus(std::string(20, ' ') + "ERROR: COMMAND LINE PARM(s) MISSING", 0, 7);
    error_shown_ = true;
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
  p_.console.SetColor(14, 0);
  p_.console.PrintAt(4, 23, conference_);
}

void Generator::RunGenerator() {
  status_text_.clear();
  int error = Guarded([&] { return p_.files.OpenRead(config_name_, &config_); });
  if (error != 0) {
    ShowStartError("** ERROR: CONFIG FILE (" + config_name_ +
                   ") NOT FOUND! ERR:" + std::to_string(error));
  }
  new_config_.name = "NEWCFG";
  error = Guarded([&] { return p_.files.OpenWrite(new_config_.name, &new_config_.file); });
  if (error != 0) {
    ShowStartError("** ERROR: (NEWCFG) FILE OPEN ERROR!  ERR=" + std::to_string(error));
  }
  colour_file_name_ = ColourFileOfConfig(config_name_);
  ReadBoardName();
  ReadMenuLine();
  p_.console.SetColor(14, 0);
  p_.console.PrintAt(4, 50, menu_path_);
  p_.console.SetTextWindow(8, 22);

  menu_.name = temp_menu_name_;
  error = Guarded([&] { return p_.files.OpenWrite(menu_.name, &menu_.file); });
  if (error != 0) {
    ClearError();
    ShowRowError("** ERR: FILE " + menu_.name + " ON OPEN!   ERR:" + std::to_string(error));
    EndRunEarly();
  }
  WriteMenuTop();
  while (!ConfigAtEnd()) ProcessRecordLine();
  WriteTo(menu_, MenuText(scheme_).Totals(total_files_, total_bytes_));
  EndOfRun();
}

void Generator::ShowStartError(const std::string& text) {
  ClearError();
  error_shown_ = true;
  ShowStatus(std::string(10, ' ') + text, 14, 7);
  p_.console.SetColor(7, 0);
  p_.console.Locate(p_.console.row(), 79);
  p_.console.PrintLine(" ");
  FinishProgram(1);
}

void Generator::EndRunEarly() {
  ended_early_ = true;
  EndOfRun();
}

void Generator::EndOfRun() {
  std::string summary = headers_written_ == 0 ? kNoneUpdated + " Menu: " + menu_path_
                                              : kSomeUpdated + DirectoryText(headers_written_) +
                                                    "    Menu: " + menu_path_;
  ShowStatus(summary, 1, 7);
  Console& console = p_.console;
  console.ResetTextWindow();
  console.Locate(24, 78);
  console.PrintLine(" ");
  console.SetColor(0, 4);
  console.PrintAt(25, 2, std::string(77, ' '));
  console.SetColor(14, 4);
  console.PrintAt(25, 9, "Totals:");
  console.PrintAt(25, 57, FormatMask(total_files_, kMask7));
  console.PrintAt(25, 65, FormatMask(total_bytes_, kMask13));
  console.SetColor(7, 0);

  // The files are put in place in one go: a shutdown key pressed now would
  // leave a new configuration file beside an old menu.
  EnableShutdownKeys(false);
  if (ended_early_) CopyRestOfConfig();
  ReplaceConfigFile();

  bool menu_written = menu_.file != nullptr;
  if (menu_written) {
    WriteTo(menu_, "@XFF");
    CloseOutFile(menu_);
  }
  if (error_flag_ || menu_.error != 0) {
    int error = menu_.error != 0 ? menu_.error : error_number_;
    ClearError();
    ShowRowError("** ERR: FILE ( " + menu_.name + " ) ON CLOSE " + std::to_string(error));
    FinishProgram(1);
  }
  // After an early end the menu is incomplete: it stays in the temporary
  // menu file and the DIR menu keeps its last complete form.
  if (!test_mode_ && !ended_early_ && menu_written) {
    int error = Guarded([&] { return p_.files.Replace(menu_.name, menu_path_); });
    if (error != 0) {
      ClearError();
      ShowRowError("** ERR: FILE ( " + menu_.name + " ) ON CLOSE " + std::to_string(error));
    }
  }
  FinishProgram(error_shown_ ? 1 : 0);
}

void Generator::ReplaceConfigFile() {
  config_.reset();
  if (!new_config_.file) return;
  CloseOutFile(new_config_);
  if (config_read_error_ != 0) return;  // reported when it happened
  int error = new_config_.error;
  std::string step = "WRITE";
  if (error == 0) {
    error = Guarded([&] { return p_.files.Replace(new_config_.name, config_name_); });
    step = "RENAME";
    ClearError();
  }
  if (error != 0) {
    ShowRowError("** ERR: FILE NEWCFG ON " + step + "!  ERR:" + std::to_string(error) + "  " +
                 config_name_ + " NOT CHANGED");
  }
}

void Generator::UserShutdown(int status) {
  // A second Esc or Ctrl-C now is an ordinary key: removed traps would let
  // a Ctrl-C cut the shutdown short.
  EnableShutdownKeys(false);
  Console& console = p_.console;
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
  p_.console.SetColor(7, 0);
  p_.console.Locate(25, 1);
  p_.console.Present();
  throw ProgramExit{status};
}

void Generator::CloseAllFiles() {
  config_.reset();
  new_config_.file.reset();
  menu_.file.reset();
  dir_file_.reset();
}

}  // namespace kalvo
