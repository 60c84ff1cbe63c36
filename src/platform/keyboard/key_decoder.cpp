#include "platform/keyboard/key_decoder.h"

#include <string_view>

#include "platform/keyboard/keys.h"
#include "platform/screen/cp437.h"

namespace kalvo {

namespace {

// The sequences terminals send for the keys a PC program reads, as the
// bytes after Esc, and the PC scan code of each key. Modifier parameters
// (xterm's ";5" for Ctrl and the like) are stripped before the look-up, so
// a modified key gives the plain key. Sequences not listed are dropped.
struct Sequence {
  std::string_view bytes;
  int scan;
};
// clang-format off
constexpr Sequence kSequences[] = {
    // Cursor keys: CSI in normal mode (all), SS3 in application mode (xterm,
    // rxvt, tmux, screen and the Linux console after "keypad transmit").
    {"[A", 72}, {"OA", 72},  // Up
    {"[B", 80}, {"OB", 80},  // Down
    {"[C", 77}, {"OC", 77},  // Right
    {"[D", 75}, {"OD", 75},  // Left
    // rxvt's Shift-arrows (CSI a-d) and Ctrl-arrows (SS3 a-d), plain here.
    {"[a", 72}, {"Oa", 72}, {"[b", 80}, {"Ob", 80},
    {"[c", 77}, {"Oc", 77}, {"[d", 75}, {"Od", 75},
    // Home and End: xterm sends H/F, the Linux console, tmux and screen 1~
    // and 4~, rxvt 7~ and 8~.
    {"[H", 71}, {"OH", 71}, {"[1~", 71}, {"[7~", 71},  // Home
    {"[F", 79}, {"OF", 79}, {"[4~", 79}, {"[8~", 79},  // End
    {"[2~", 82},                                       // Ins
    {"[3~", 83},                                       // Del
    {"[5~", 73},                                       // PgUp
    {"[6~", 81},                                       // PgDn
    {"[Z", 15},                                        // Shift-Tab
    // F1-F4: xterm and tmux send SS3 P-S (CSI P-S when modified); rxvt and
    // older xterms 11~-14~; the Linux console [[A-[[E (F1-F5).
    {"OP", 59}, {"[P", 59}, {"[11~", 59}, {"[[A", 59},  // F1
    {"OQ", 60}, {"[Q", 60}, {"[12~", 60}, {"[[B", 60},  // F2
    {"OR", 61}, {"[R", 61}, {"[13~", 61}, {"[[C", 61},  // F3
    {"OS", 62}, {"[S", 62}, {"[14~", 62}, {"[[D", 62},  // F4
    {"[15~", 63}, {"[[E", 63},                          // F5
    // F6-F12: the same on every family.
    {"[17~", 64},   // F6
    {"[18~", 65},   // F7
    {"[19~", 66},   // F8
    {"[20~", 67},   // F9
    {"[21~", 68},   // F10
    {"[23~", 133},  // F11
    {"[24~", 134},  // F12
};
// clang-format on

// rxvt ends modified editing keys with $ (Shift), ^ (Ctrl) or @ instead of ~.
bool IsRxvtModifiedEnd(unsigned char b) { return b == '$' || b == '^' || b == '@'; }

// The look-up form of a finished CSI or SS3 sequence: modifier parameters
// and rxvt's modified ends taken away ("[1;5A" -> "[A", "[3;2~" -> "[3~",
// "[2^" -> "[2~", "O2P" -> "OP").
std::string Normalise(const std::string& held) {
  const char intro = held[0];
  char final = held.back();
  std::string params = held.substr(1, held.size() - 2);
  if (intro == 'O') return std::string("O") + final;
  if (IsRxvtModifiedEnd(static_cast<unsigned char>(final))) final = '~';
  std::size_t semicolon = params.find(';');
  if (semicolon != std::string::npos) params.erase(semicolon);
  if (params == "1" && final != '~') params.clear();
  return std::string(1, intro) + params + final;
}

std::string AltKey(unsigned char b) {
  if (b >= '1' && b <= '9') return keys::Extended(120 + (b - '1'));  // Alt-1 .. Alt-9
  if (b == '0') return keys::Extended(129);
  return keys::Alt(static_cast<char>(b));
}

bool IsLetterOrDigit(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

}  // namespace

void KeyDecoder::Feed(unsigned char b, std::int64_t now_ms, std::deque<std::string>& out) {
  Timeout(now_ms, out);  // held bytes whose time ran out end before this one
  last_ms_ = now_ms;
  switch (state_) {
    case State::kGround:
      Ground(b, out);
      return;
    case State::kEsc:
      if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::kCsi : State::kSs3;
        held_.assign(1, static_cast<char>(b));
        return;
      }
      state_ = State::kGround;
      if (options_.alt_prefix && IsLetterOrDigit(b)) {
        out.push_back(AltKey(b));
        return;
      }
      out.push_back(keys::kEsc);
      Ground(b, out);
      return;
    case State::kCsi:
      if (held_ == "[" && b == '[') {
        state_ = State::kLinuxFn;
        held_.push_back('[');
        return;
      }
      if (b >= 0x20 && b <= 0x3F && b != '$') {
        // Parameters and intermediates; a runaway sequence is still read to
        // its end, but not kept.
        if (held_.size() < 16) held_.push_back(static_cast<char>(b));
        return;
      }
      FinalOrDrop(b, b == '$', out);
      return;
    case State::kLinuxFn:
      FinalOrDrop(b, false, out);
      return;
    case State::kSs3:
      if (b >= '0' && b <= '9') {  // a modifier in the old xterm form
        if (held_.size() < 16) held_.push_back(static_cast<char>(b));
        return;
      }
      FinalOrDrop(b, false, out);
      return;
    case State::kUtf8:
      if ((b & 0xC0) == 0x80) {
        held_.push_back(static_cast<char>(b));
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) EndUtf8(out);
        return;
      }
      Resolve(out);  // a broken character
      Ground(b, out);
      return;
    case State::kNul:
      state_ = State::kGround;
      if (b != 0) out.push_back(keys::Extended(b));
      return;
  }
}

void KeyDecoder::Ground(unsigned char b, std::deque<std::string>& out) {
  if (b == 0x1B) {
    state_ = State::kEsc;
    held_.clear();
  } else if (b == 0x7F || b == 0x08) {
    out.push_back(keys::kBackspace);  // terminals differ in what Backspace sends
  } else if (b == 0x00) {
    if (options_.nul_prefix) state_ = State::kNul;
  } else if (b < 0x80) {
    out.emplace_back(1, static_cast<char>(b));
  } else if (b >= 0xC2 && b <= 0xF4) {
    state_ = State::kUtf8;
    held_.assign(1, static_cast<char>(b));
    utf8_left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    code_point_ = b & (b < 0xE0 ? 0x1F : b < 0xF0 ? 0x0F : 0x07);
  } else if (options_.keep_raw_bytes) {
    out.emplace_back(1, static_cast<char>(b));
  }
}

void KeyDecoder::FinalOrDrop(unsigned char b, bool also_final, std::deque<std::string>& out) {
  if ((b >= 0x40 && b <= 0x7E) || also_final) {
    held_.push_back(static_cast<char>(b));
    EndSequence(out);
    return;
  }
  state_ = State::kGround;  // not a sequence after all: drop it
  Ground(b, out);
}

void KeyDecoder::EndSequence(std::deque<std::string>& out) {
  state_ = State::kGround;
  const std::string key = Normalise(held_);
  for (const Sequence& s : kSequences) {
    if (s.bytes == key) {
      out.push_back(keys::Extended(s.scan));
      return;
    }
  }
  // Unknown: dropped whole, so that none of its bytes turn into typing.
}

void KeyDecoder::EndUtf8(std::deque<std::string>& out) {
  state_ = State::kGround;
  int byte = cp437::FromCodePoint(code_point_);
  if (byte > 0) {
    out.emplace_back(1, static_cast<char>(byte));
  } else if (options_.keep_raw_bytes) {
    for (char c : held_) out.emplace_back(1, c);  // CP437 bytes that looked like UTF-8
  }
  // Otherwise dropped: a character CP437 lacks cannot be typed into a PC program.
}

void KeyDecoder::Timeout(std::int64_t now_ms, std::deque<std::string>& out) {
  if (pending() && now_ms - last_ms_ >= timeout_ms_) Resolve(out);
}

void KeyDecoder::Finish(std::deque<std::string>& out) {
  if (pending()) Resolve(out);
}

void KeyDecoder::Resolve(std::deque<std::string>& out) {
  const State state = state_;
  state_ = State::kGround;
  switch (state) {
    case State::kEsc:
      out.push_back(keys::kEsc);
      return;
    case State::kSs3:
    case State::kCsi:
      // Esc O alone is Alt+Shift+O; Esc [ alone is Esc and [. Anything
      // longer is an unfinished sequence and is dropped.
      if (held_.size() == 1) {
        if (held_ == "O" && options_.alt_prefix) {
          out.push_back(keys::Alt('O'));
        } else {
          out.push_back(keys::kEsc);
          out.push_back(held_);
        }
      }
      return;
    case State::kUtf8:
      if (options_.keep_raw_bytes) {
        for (char c : held_) out.emplace_back(1, c);
      }
      return;
    default:
      return;
  }
}

}  // namespace kalvo
