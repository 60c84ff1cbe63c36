// The keyboard: a poll that gives nothing, a character or an extended key,
// and key traps that run a handler whenever a trapped key arrives, serviced
// by every console, file and clock call of the platform.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/trap_service.h"

namespace kalvo {

/// Thrown when a program waits for a key and its input has ended (standard
/// input from a pipe or file that is used up, or a test script run out).
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("standard input ended while waiting for a key") {}
};

/// Thrown when Ctrl-C (or SIGINT) arrives and no trap is set for it.
struct Interrupted : std::runtime_error {
  Interrupted() : std::runtime_error("interrupted") {}
};

/// Where keys come from: a terminal, a pipe, or a test script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  /// Appends the keys that have arrived to `out`. Waits up to `wait_ms`
  /// milliseconds for the first one (0: do not wait). Returns false once
  /// the input has ended and nothing more will come.
  virtual bool Read(std::deque<std::string>& out, int wait_ms) = 0;
  /// True when keys are typed by a person, so that flushing typed-ahead
  /// keys is right; false when they are answers read from a pipe or file.
  virtual bool typed() const = 0;
  /// Switches Insert, Caps, Num and Scroll lock off where the console
  /// allows it.
  virtual void ClearLockStates() {}
  /// True when the source is read only when the program wants a key and
  /// none is queued, one key at a time (answers from a pipe): what the
  /// program never asks for stays in the pipe for the program that reads
  /// it next (a program it started, or the one after it in a script).
  virtual bool on_demand() const { return false; }
  /// For a source read on demand: what arrives while no key is wanted
  /// (Ctrl-C from an interrupt signal).
  virtual void ReadSignals(std::deque<std::string>& out) { (void)out; }
};

class Keyboard : public TrapService {
 public:
  using Handler = std::function<void()>;

  explicit Keyboard(KeySource& source) : source_(source) {}

  /// The next key that is not trapped, or "" when none is pending.
  std::string Poll();
  /// Waits for the next key that is not trapped. Throws InputEnded when the
  /// input has ended.
  std::string WaitKey();
  /// True when a key that is not trapped is pending. A source read on
  /// demand is not read for it: its keys are answers for later prompts.
  bool KeyPending();
  /// Discards the keys typed ahead. Answers read from a pipe are not
  /// typed ahead and stay.
  void Flush();

  /// Sets (or with an empty handler removes) the trap for `key`.
  void SetTrap(const std::string& key, Handler handler);
  /// Switches one trap on or off. While a trap is off its key runs no
  /// handler and is delivered as an ordinary key; a key that arrived so
  /// stays ordinary when the trap is switched on or removed later.
  void EnableTrap(const std::string& key, bool enabled);

  /// Looks for trapped keys now (ServiceTraps does, every Nth call).
  void ServiceNow() override;
  void ClearLockStates() { source_.ClearLockStates(); }
  /// True when the keys are typed by a person; false when they are answers
  /// read from a pipe or a file.
  bool typed() const { return source_.typed(); }
  bool input_ended() const { return ended_ && queue_.empty(); }

  /// Called before the keyboard waits, so the display can be brought up to
  /// date first.
  void SetBeforeWait(std::function<void()> hook) { before_wait_ = std::move(hook); }
  /// Called when the keyboard is serviced, so a display can refresh at its
  /// own rate while a program is busy.
  void SetIdle(std::function<void()> hook) { idle_ = std::move(hook); }

 private:
  /// Takes the keys that have arrived; a source read on demand only when
  /// `key_wanted` and the queue is empty.
  void Pull(int wait_ms, bool key_wanted);
  /// ServiceNow, reading a key from a source read on demand when wanted.
  void Service(bool key_wanted);
  /// Runs the handlers of trapped keys in the queue, removing those keys.
  void RunTraps();

  struct Trap {
    Handler handler;
    bool enabled = true;
  };

  KeySource& source_;
  std::deque<std::string> queue_;
  /// How many keys at the front of the queue were already found untrapped.
  std::size_t passed_ = 0;
  std::map<std::string, Trap> traps_;
  bool ended_ = false;
  bool in_trap_ = false;
  std::function<void()> before_wait_;
  std::function<void()> idle_;
};

}  // namespace kalvo
