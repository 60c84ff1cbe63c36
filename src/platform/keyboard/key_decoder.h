// Turns the bytes a terminal sends for key presses into keys in the PC's
// form (keys.h): one character, or character 0 and a scan code. A push
// parser: it is fed bytes and the passage of time and never blocks, so a
// lone Esc is told from the start of a sequence by a timeout that tests
// drive with simulated time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace kalvo {

class KeyDecoder {
 public:
  struct Options {
    /// Esc followed at once by a letter or digit is Alt+that key, as
    /// terminals send Alt. Off for piped input, where Esc is always Esc.
    bool alt_prefix = true;
    /// Bytes that are not part of valid UTF-8 are kept as CP437 bytes (a
    /// pipe may carry CP437 text) instead of being dropped.
    bool keep_raw_bytes = false;
    /// A 00h byte and the byte after it form an extended key, the PC's own
    /// form, so that a script can send any key.
    bool nul_prefix = false;
  };

  /// How long the bytes after an Esc may take to arrive; a terminal sends
  /// a whole sequence at once, a person cannot type Esc and [ that fast.
  static constexpr int kEscTimeoutMs = 40;

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options, int esc_timeout_ms = kEscTimeoutMs)
      : options_(options), timeout_ms_(esc_timeout_ms) {}

  /// Options for standard input that is a pipe or a file.
  static Options PipeOptions() { return Options{false, true, true}; }

  /// Takes one byte that arrived at `now_ms`; appends finished keys.
  void Feed(unsigned char byte, std::int64_t now_ms, std::deque<std::string>& out);
  /// Resolves an unfinished sequence whose time is up (a lone Esc becomes
  /// the Esc key). Call it when no byte arrived for a while.
  void Timeout(std::int64_t now_ms, std::deque<std::string>& out);
  /// The input ended: resolves whatever is unfinished now.
  void Finish(std::deque<std::string>& out);

  /// True while bytes of an unfinished sequence are held.
  bool pending() const { return state_ != State::kGround; }
  /// When Timeout will resolve the held bytes (milliseconds), if pending().
  std::int64_t deadline() const { return last_ms_ + timeout_ms_; }

 private:
  enum class State { kGround, kEsc, kCsi, kLinuxFn, kSs3, kUtf8, kNul };

  void Ground(unsigned char byte, std::deque<std::string>& out);
  void EndSequence(std::deque<std::string>& out);
  /// A byte that may end a sequence: a final byte (or `also_final`) ends
  /// it, anything else drops it and is read as an ordinary byte.
  void FinalOrDrop(unsigned char b, bool also_final, std::deque<std::string>& out);
  void EndUtf8(std::deque<std::string>& out);
  void Resolve(std::deque<std::string>& out);

  Options options_;
  int timeout_ms_;
  State state_ = State::kGround;
  std::string held_;  // the bytes after Esc, or of an unfinished UTF-8 character
  int utf8_left_ = 0;
  char32_t code_point_ = 0;
  std::int64_t last_ms_ = 0;
};

}  // namespace kalvo
