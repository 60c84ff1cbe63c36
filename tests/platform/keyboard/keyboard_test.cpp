#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "support/headless.h"

namespace kalvo {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  ScriptedKeySource source{clock};
  Keyboard keyboard{source};
};

TEST_F(KeyboardTest, EachTrappedKeyRunsItsHandlerAndOthersArePolled) {
  std::vector<std::string> ran;
  keyboard.SetTrap(keys::kEsc, [&] { ran.push_back("esc"); });
  keyboard.SetTrap(keys::kF1, [&] { ran.push_back("f1"); });
  source.Type("a" + keys::kEsc + "b" + keys::kF1 + keys::kEsc);
  EXPECT_EQ(keyboard.Poll(), "a");
  EXPECT_EQ(ran, (std::vector<std::string>{"esc", "f1", "esc"}));
  EXPECT_EQ(keyboard.Poll(), "b");
  EXPECT_EQ(keyboard.Poll(), "");
}

TEST_F(KeyboardTest, DisabledTrapDeliversItsKey) {
  int runs = 0;
  keyboard.SetTrap(keys::kEsc, [&] { ++runs; });
  keyboard.EnableTrap(keys::kEsc, false);
  source.Type(keys::kEsc);
  EXPECT_EQ(keyboard.Poll(), keys::kEsc);
  keyboard.EnableTrap(keys::kEsc, true);
  source.Type(keys::kEsc);
  EXPECT_EQ(keyboard.Poll(), "");
  EXPECT_EQ(runs, 1);
  keyboard.SetTrap(keys::kEsc, nullptr);  // removed: an ordinary key again
  source.Type(keys::kEsc);
  EXPECT_EQ(keyboard.Poll(), keys::kEsc);
}

// A step that switched its Ctrl-C trap off must not be cut short by it,
// nor by the Ctrl-C that arrived meanwhile once the traps are switched on
// again or removed.
TEST_F(KeyboardTest, DisabledCtrlCTrapDeliversCtrlCAsAKey) {
  int runs = 0;
  keyboard.SetTrap(keys::kCtrlC, [&] { ++runs; });
  keyboard.EnableTrap(keys::kCtrlC, false);
  source.Type(keys::kCtrlC);
  EXPECT_EQ(keyboard.Poll(), keys::kCtrlC);

  source.Type("a" + keys::kCtrlC);
  keyboard.ServiceNow();  // arrived while the trap was off
  keyboard.EnableTrap(keys::kCtrlC, true);
  keyboard.ServiceNow();
  keyboard.SetTrap(keys::kCtrlC, nullptr);
  EXPECT_NO_THROW(keyboard.ServiceNow());
  EXPECT_EQ(keyboard.Poll(), "a");
  EXPECT_EQ(keyboard.Poll(), keys::kCtrlC);
  EXPECT_EQ(runs, 0);
  source.Type(keys::kCtrlC);  // a new one, with no trap: the program ends
  EXPECT_THROW(keyboard.Poll(), Interrupted);
}

// A handler that asks a question polls for the answer, which is typed after
// the handler started.
TEST_F(KeyboardTest, HandlerPollingForAnAnswerGetsKeysTypedMeanwhile) {
  std::string answer;
  keyboard.SetTrap(keys::kEsc, [&] {
    for (int tries = 0; tries < 100 && answer.empty(); ++tries) {
      if (keyboard.KeyPending()) answer = keyboard.Poll();
    }
  });
  source.Type(keys::kEsc);
  source.Press("Y", 0, /*after_reads=*/5);
  EXPECT_EQ(keyboard.Poll(), "");
  EXPECT_EQ(answer, "Y");
}

TEST_F(KeyboardTest, CtrlCWithoutATrapInterrupts) {
  source.Type("x" + keys::kCtrlC);
  EXPECT_THROW(keyboard.Poll(), Interrupted);
  int runs = 0;
  keyboard.SetTrap(keys::kCtrlC, [&] { ++runs; });
  source.Type(keys::kCtrlC);
  EXPECT_EQ(keyboard.Poll(), "x");
  EXPECT_EQ(runs, 1);
}

TEST_F(KeyboardTest, WaitKeyThrowsInputEndedWhenTheScriptEnds) {
  int presents = 0;
  keyboard.SetBeforeWait([&] { ++presents; });
  source.Press("z", /*at_seconds=*/2.0);  // arrives while the keyboard waits
  EXPECT_EQ(keyboard.WaitKey(), "z");
  EXPECT_GE(presents, 1);  // the screen was brought up to date before waiting
  EXPECT_THROW(keyboard.WaitKey(), InputEnded);
  EXPECT_TRUE(keyboard.input_ended());
}

TEST_F(KeyboardTest, FlushDiscardsTypedKeysButKeepsPipedAnswers) {
  source.Type("ab");
  keyboard.Flush();
  EXPECT_EQ(keyboard.Poll(), "");

  VirtualClock pipe_clock;
  ScriptedKeySource pipe(pipe_clock);
  pipe.SetTyped(false);
  Keyboard piped(pipe);
  pipe.Type("ab");
  piped.Flush();
  EXPECT_EQ(piped.Poll(), "a");
  EXPECT_EQ(piped.Poll(), "b");
}

// A trapped key pressed in the middle of a long run of console calls stops
// it right there: every call services the traps.
TEST_F(KeyboardTest, TrapFiresBetweenAnyTwoConsoleSteps) {
  struct Stop {};
  NullDisplay display;
  Console console(display);
  console.SetTrapService(&keyboard);
  keyboard.SetTrap(keys::kEsc, [] { throw Stop{}; });
  source.Press(keys::kEsc, 0, /*after_reads=*/700);
  int steps = 0;
  try {
    for (; steps < 100000; ++steps) console.PrintAt(10, 1, std::to_string(steps));
  } catch (const Stop&) {
  }
  EXPECT_GE(steps, 300);
  EXPECT_LE(steps, 700);
  // The step it stopped in did not print; the one before it did.
  const std::string last = std::to_string(steps - 1);
  EXPECT_EQ(console.screen().TextAt(10, 1, static_cast<int>(last.size())), last);
}

}  // namespace
}  // namespace kalvo
