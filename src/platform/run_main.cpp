/*
 * Runs a program on the real terminal or on plain streams and brings the terminal mode back
 * afterwards. Checks that can refuse the start come first, then signals, raw mode, display and
 * sound, and last the console, keyboard, files and commands, which are tied together by callbacks
 * into the locals of RunWithRealPlatform. A normal return and an exception both lead to the same
 * closing steps, where the messages wait until the last picture is out and the mode is restored.
 */
#include "platform/run_main.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bell_sound.h"
#include "platform/host_path.h"
#include "platform/keyboard/pipe_key_source.h"
#include "platform/keyboard/terminal_key_source.h"
#include "platform/screen/terminal_display.h"
#include "platform/screen/terminal_mode.h"
#include "platform/screen/terminal_text_display.h"
#include "platform/signals.h"

namespace kalvo {

namespace {

// The name opens each message on standard error; a caller may pass no arguments at all, hence the
// fallback.
std::string ProgramName(int argc, char** argv) {
  return HostLastName(argc > 0 && argv[0] != nullptr ? argv[0] : "kalvo");
}

// Arguments "A.CFG" and "/B" become "A.CFG /B". Nothing is quoted, so a blank inside an argument
// looks the same as one between two.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

/// Whether the terminal type can place the cursor: not "dumb", and named
/// at all (some service managers start programs without TERM).
bool TermCanPlaceCursor(const char* term) {
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

std::string TermText(const char* term) {
  return term != nullptr && *term != '\0' ? "TERM=" + std::string(term) : "TERM is not set";
}

/// The display of a program that shows no screen.
class NoDisplay : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Present(const Screen&) override {}
};

}  // namespace

std::string ProgramDir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink does not end the text with a zero, so the length it returned bounds the view below.
  if (n <= 0) return ".";
  // The link holds an absolute path.
  return HostFolder(std::string_view(path, static_cast<std::size_t>(n)));
}

std::string CurrentHostDir() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

int RunWithRealPlatform(int argc, char** argv, const Program& program, RunOptions options) {
  const std::string name = ProgramName(argc, argv);
  const char* term = std::getenv("TERM");
  const bool keys_from_terminal = isatty(STDIN_FILENO) == 1;
  // Answers from a pipe pass this test even with TERM=dumb, since nobody has to read the questions
  // to give them.
  if (options.dialog && keys_from_terminal && !TermCanPlaceCursor(term)) {
    std::fprintf(stderr,
                 "%s: this terminal cannot show the screen (%s), so its questions could not be "
                 "read: set TERM to the terminal's type (xterm, linux, screen, ...), or give the "
                 "answers on standard input\n",
                 name.c_str(), TermText(term).c_str());
    return 1;
  }
  DosFiles files(CurrentHostDir());
  // Loaded while the terminal is still untouched, so this early return has nothing to restore.
  if (!files.LoadDriveConfig()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), files.error().c_str());
    return 1;
  }

  // A terminal that cannot place the cursor gets the plain text of a pipe.
  const bool watched = !options.no_screen && isatty(STDOUT_FILENO) == 1 && TermCanPlaceCursor(term);

  signals::Install();
  TerminalMode mode;
  std::unique_ptr<KeySource> keys;
  // If raw mode is refused, a terminal is read like a pipe: its keys then do not count as typed
  // and end no pause.
  if (keys_from_terminal && mode.EnterRaw(STDIN_FILENO)) {
    signals::SetTerminalMode(STDIN_FILENO, &mode.saved());
    keys = std::make_unique<TerminalKeySource>(STDIN_FILENO);
  } else {
    keys = std::make_unique<PipeKeySource>(STDIN_FILENO);
  }

  // Kept beside the owning `display` because the hand-over below needs calls of TerminalDisplay
  // itself; null means there is no terminal screen to give up.
  TerminalDisplay* terminal = nullptr;
  std::unique_ptr<Display> display;
  std::unique_ptr<Sound> sound;
  if (watched) {
    auto owned = std::make_unique<TerminalDisplay>(STDOUT_FILENO);
    terminal = owned.get();
    terminal->Start();
    display = std::move(owned);
    sound = std::make_unique<BellSound>(STDOUT_FILENO);
  } else if (options.no_screen) {
    display = std::make_unique<NoDisplay>();
    sound = std::make_unique<SilentSound>();
  } else {
    display = std::make_unique<TextDisplay>(STDOUT_FILENO, options.stream_lines);
    sound = std::make_unique<SilentSound>();
  }

  SystemClock clock;
  Keyboard keyboard(*keys);
  // The console holds a reference to the display, so `display` has to be declared earlier and
  // outlive it.
  Console console(*display);
  Commands commands(files);
  commands.SetProgramDir(ProgramDir());
  // The first callback gives the terminal up, screen before mode; the second takes it back in the
  // opposite order and then redraws. Without a terminal display only the mode changes hands.
  commands.SetHandOver(
      [&] {
        if (terminal != nullptr) terminal->Release(console.screen());
        mode.Restore();
      },
      [&] {
        mode.Reenter();
        if (terminal != nullptr) {
          terminal->Start();
          console.Present();
        }
      });
  // Every console operation services the traps through this, so a trapped key is noticed while a
  // program prints without asking for keys.
  console.SetTrapService(&keyboard);
  files.SetTrapService(&keyboard);
  // Present draws whatever the display's rate, so a prompt is visible before the wait begins;
  // Refresh, used when idle, may skip a drawing.
  keyboard.SetBeforeWait([&] { console.Present(); });
  keyboard.SetIdle([&] { console.Refresh(); });
  keyboard.SetServiceInterval(256);
  Platform platform(console, keyboard, *sound, clock, files, commands, watched);
  // With `no_screen` this also holds on a terminal, where the report and the notices are then what
  // the user sees.
  if (!watched) {
    platform.report = &std::cout;
    platform.notices = &std::cerr;
  }
  platform.set_last_words = [](std::string_view line) { signals::SetLastWords(line); };

  int status = 0;
  std::string message;
  // The two specific exceptions are caught ahead of std::exception, so each keeps its own message
  // or status whatever its base class is.
  try {
    status = program(platform, CommandTail(argc, argv));
  } catch (const InputEnded&) {
    message = "standard input ended while waiting for a key";
    status = 1;
  } catch (const Interrupted&) {
    // The message stays empty, so an interrupt adds no text of its own and shows only in the
    // status.
    status = 130;  // as a shell reports an end by Ctrl-C
  } catch (const std::exception& e) {
    message = e.what();
    status = 1;
  } catch (...) {
    message = "ended by an unexpected error";
    status = 1;
  }

  // Finish still sends rows of an unfinished line and the last picture, so it precedes the
  // messages below, which would otherwise land ahead of them.
  console.Finish();
  mode.Restore();
  signals::Uninstall();
  // The DOS error texts on the screen name no folder; these say what the
  // path became on Linux and what is wrong there.
  for (const std::string& diagnostic : files.diagnostics()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), diagnostic.c_str());
  }
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
  // Printed as plain text, not as a format, so a percent sign in the usage does no harm; an empty
  // string writes nothing.
  std::fputs(options.usage_error.c_str(), stderr);
  return status;
}

}  // namespace kalvo
