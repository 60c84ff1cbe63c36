#include "platform/keyboard/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <random>
#include <string>

#include "platform/keyboard/keys.h"

namespace kalvo {
namespace {

// Feeds all bytes at once (as a terminal sends a sequence), then lets the
// Esc timeout pass.
std::deque<std::string> Decode(const std::string& bytes,
                               KeyDecoder::Options options = KeyDecoder::Options{}) {
  KeyDecoder decoder(options);
  std::deque<std::string> out;
  for (unsigned char b : bytes) decoder.Feed(b, 1000, out);
  decoder.Timeout(2000, out);
  return out;
}

struct SequenceCase {
  const char* family;
  std::string bytes;
  std::string key;
};

TEST(KeyDecoderTest, SequencesOfEachTerminalFamily) {
  using namespace keys;
  const SequenceCase cases[] = {
      {"xterm", "\x1bOP", kF1},
      {"xterm", "\x1bOS", kF4},
      {"xterm", "\x1b[15~", kF5},
      {"xterm", "\x1b[21~", kF10},
      {"xterm", "\x1b[A", kUp},
      {"xterm", "\x1bOB", kDown},
      {"xterm", "\x1b[C", kRight},
      {"xterm", "\x1b[1;5D", kLeft},
      {"xterm", "\x1b[H", kHome},
      {"xterm", "\x1b[F", kEnd},
      {"xterm", "\x1bOH", kHome},
      {"xterm", "\x1b[2~", kIns},
      {"xterm", "\x1b[3~", kDel},
      {"xterm", "\x1b[5~", kPgUp},
      {"xterm", "\x1b[6~", kPgDn},
      {"xterm", "\x1b[Z", kShiftTab},
      {"xterm", "\x1b[1;2P", kF1},
      {"xterm", "\x1b[3;5~", kDel},
      {"linux", "\x1b[[A", kF1},
      {"linux", "\x1b[[E", kF5},
      {"linux", "\x1b[17~", kF6},
      {"linux", "\x1b[1~", kHome},
      {"linux", "\x1b[4~", kEnd},
      {"linux", "\x1b[6~", kPgDn},
      {"tmux", "\x1b[1~", kHome},
      {"tmux", "\x1b[4~", kEnd},
      {"tmux", "\x1bOQ", kF2},
      {"tmux", "\x1b[19~", kF8},
      {"rxvt", "\x1b[11~", kF1},
      {"rxvt", "\x1b[13~", kF3},
      {"rxvt", "\x1b[7~", kHome},
      {"rxvt", "\x1b[8~", kEnd},
      {"rxvt", "\x1b[2^", kIns},
      {"rxvt", "\x1b[3$", kDel},
      {"rxvt", "\x1b[20~", kF9},
      {"rxvt", "\x1b[a", kUp},
      {"rxvt", "\x1bOd", kLeft},
      {"any", "\x1bx", Alt('x')},
      {"any", "\x1bQ", Alt('q')},
      {"any",
       "\x1b"
       "1",
       Extended(120)},
      {"any", "\x7f", kBackspace},
      {"any", "\x08", kBackspace},
      {"any", "\x03", kCtrlC},
      {"any", "\r", kEnter},
      {"any", "\t", kTab},
      {"any", "\xc3\xa9", "\x82"},
      {"any", "\xe2\x95\x94", "\xC9"},
      {"any", "\xe2\x98\xba", "\x01"},
  };
  for (const SequenceCase& c : cases) {
    std::deque<std::string> keys = Decode(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << c.family << " " << c.bytes.substr(1);
    EXPECT_EQ(keys[0], c.key) << c.family << " " << c.bytes.substr(1);
  }
}

TEST(KeyDecoderTest, UnknownSequencesAndForeignCharactersAreDroppedWhole) {
  const std::string dropped[] = {"\x1b[99~",  "\x1b[?1;2c",
                                 "\x1b[200~", "\x1b[1;2;3;4;5;6;7;8;9;10x",
                                 "\x1bOz",    "\xe2\x82\xac" /* euro sign */,
                                 "\x80",      std::string(1, '\0')};
  for (const std::string& bytes : dropped) {
    EXPECT_TRUE(Decode(bytes).empty()) << bytes.substr(1);
  }
  // What follows a dropped sequence is read as usual.
  EXPECT_EQ(Decode("\x1b[99~a\x1b[A"), (std::deque<std::string>{"a", keys::kUp}));
}

TEST(KeyDecoderTest, LoneEscIsToldFromASequenceByTime) {
  KeyDecoder decoder;
  std::deque<std::string> out;
  decoder.Feed(0x1b, 0, out);
  decoder.Timeout(KeyDecoder::kEscTimeoutMs - 1, out);
  EXPECT_TRUE(out.empty());  // still might be a sequence
  decoder.Timeout(KeyDecoder::kEscTimeoutMs, out);
  EXPECT_EQ(out, (std::deque<std::string>{keys::kEsc}));

  // Esc, then a letter typed later: Esc and the letter, not Alt.
  out.clear();
  decoder.Feed(0x1b, 1000, out);
  decoder.Feed('x', 1000 + KeyDecoder::kEscTimeoutMs + 5, out);
  EXPECT_EQ(out, (std::deque<std::string>{keys::kEsc, "x"}));

  // A sequence that arrives in pieces within the time is one key.
  out.clear();
  decoder.Feed(0x1b, 2000, out);
  decoder.Feed('[', 2010, out);
  decoder.Timeout(2020, out);
  decoder.Feed('A', 2030, out);
  EXPECT_EQ(out, (std::deque<std::string>{keys::kUp}));

  // Esc Esc: the first is a key at once.
  out.clear();
  decoder.Feed(0x1b, 3000, out);
  decoder.Feed(0x1b, 3001, out);
  decoder.Finish(out);
  EXPECT_EQ(out, (std::deque<std::string>{keys::kEsc, keys::kEsc}));
}

TEST(KeyDecoderTest, PipedBytes) {
  const KeyDecoder::Options pipe = KeyDecoder::PipeOptions();
  // Esc stays Esc before an answer; a 00h prefix gives any extended key;
  // CP437 bytes that are not UTF-8 are kept; UTF-8 is still understood.
  EXPECT_EQ(Decode("\x1bN", pipe), (std::deque<std::string>{keys::kEsc, "N"}));
  EXPECT_EQ(Decode(std::string("\0H\0;", 4), pipe),
            (std::deque<std::string>{keys::kUp, keys::kF1}));
  EXPECT_EQ(Decode("\xC9\xCD", pipe), (std::deque<std::string>{"\xC9", "\xCD"}));
  EXPECT_EQ(Decode("\xc3\xa9\r", pipe), (std::deque<std::string>{"\x82", "\r"}));
  EXPECT_EQ(Decode("\x1b[B", pipe), (std::deque<std::string>{keys::kDown}));
}

// Any byte soup, fed with any timing, gives only well-formed keys: one
// character, or 00h and a scan code.
TEST(KeyDecoderTest, ArbitraryBytesGiveOnlyWellFormedKeys) {
  std::mt19937 rng(11);
  const std::string pieces[] = {"\x1b", "[", "O", "1", ";", "5", "~", "A", "\xc3", "\xa9", "\xe2"};
  for (const KeyDecoder::Options& options : {KeyDecoder::Options{}, KeyDecoder::PipeOptions()}) {
    KeyDecoder decoder(options);
    std::deque<std::string> out;
    std::int64_t now = 0;
    for (int i = 0; i < 20000; ++i) {
      now += rng() % 60;
      const std::string piece =
          rng() % 2 ? pieces[rng() % std::size(pieces)] : std::string(1, static_cast<char>(rng()));
      for (unsigned char b : piece) decoder.Feed(b, now, out);
      if (rng() % 8 == 0) decoder.Timeout(now + rng() % 80, out);
    }
    decoder.Finish(out);
    EXPECT_FALSE(decoder.pending());
    ASSERT_FALSE(out.empty());
    for (const std::string& key : out) {
      EXPECT_TRUE(key.size() == 1 ? key[0] != '\0'
                                  : key.size() == 2 && key[0] == '\0' && key[1] != 0)
          << "a key of " << key.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace kalvo
