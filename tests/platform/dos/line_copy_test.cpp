// The line copy, which takes runs of CR LF lines in blocks, gives the bytes
// of the lines read one by one and written each with CR LF, whatever the
// line ends, the place of the read buffer's edges or the length of the
// lines: the inserter copies most of every DIR file so.
#include <gtest/gtest.h>

#include <random>

#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

class LineCopyTest : public ::testing::Test {
 protected:
  LineCopyTest() : files(dir.path()) {}

  TempFolder dir;
  DosFiles files;
};

/// Text of `count` pieces drawn from line ends of every kind, short and
/// long lines and Ctrl-Z, so CR LF runs break at every kind of byte.
std::string RandomText(std::mt19937& random, int count) {
  const std::string pieces[] = {"\r\n", "\r\n", "\r\n",
                                "\r",   "\n",   "\r\r\n",
                                "\n\r", "A",    "FILE.ZIP      1234  06-12-94  A file",
                                "\x1A"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string text;
  for (int i = 0; i < count; ++i) text += pieces[pick(random)];
  return text;
}

TEST_F(LineCopyTest, GivesTheBytesOfTheLinesOneByOne) {
  const std::string lines64 = std::string(62, 'x') + "\r\n";
  std::vector<std::string> texts = {
      "",
      "no line end",
      "\r\n",
      lines64 + lines64 + lines64,
      // A lone CR or LF in each place of a block of 64.
      lines64 + std::string(63, 'x') + "\r" + lines64,
      lines64 + std::string(63, 'x') + "\n" + lines64,
      lines64 + "\n" + lines64 + lines64,
      lines64 + std::string(61, 'x') + "\r\r\n" + lines64,
      // CR LF split by a block edge.
      std::string(63, 'x') + "\r\n" + lines64 + lines64,
      // A Ctrl-Z last, and one inside the text.
      lines64 + lines64 + "\x1A",
      lines64 + "\x1A" + lines64 + lines64,
      // A line longer than a read hands over.
      lines64 + std::string(DosFiles::kMaxLineBytes + 100, 'y') + "\r\n" + lines64,
  };
  std::mt19937 random(1994);
  for (int i = 0; i < 40; ++i) texts.push_back(RandomText(random, 2000));
  for (std::size_t read_block : {std::size_t{100}, std::size_t{4096}, std::size_t{64} << 10}) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE("text " + std::to_string(i) + ", read block " + std::to_string(read_block));
      dir.Put("IN", texts[i]);
      files.SetReadBlockBytes(read_block);
      // The lines one by one, a long one in pieces, each ended with CR LF.
      auto copy = [&](bool in_blocks, const std::string& name) {
        std::unique_ptr<DosFile> in;
        std::unique_ptr<DosFile> out;
        EXPECT_EQ(files.OpenRead("IN", &in), 0);
        EXPECT_EQ(files.OpenWrite(name, &out), 0);
        if (in_blocks) {
          EXPECT_EQ(in->CopyLinesTo(*out), 0);
        } else {
          std::string_view piece;
          bool more = false;
          while (in->ReadLinePiece(&piece, &more) == dos::kOk) {
            while (more) {
              EXPECT_EQ(out->Write(piece), 0);
              EXPECT_EQ(in->ReadLinePiece(&piece, &more), 0);
            }
            EXPECT_EQ(out->WriteLine(piece), 0);
          }
        }
        EXPECT_EQ(out->Close(), 0);
        EXPECT_EQ(in->Close(), 0);
        const std::string bytes = dir.Get(name);
        files.Delete(name);
        return bytes;
      };
      const std::string expected = copy(false, "ONEBYONE");
      EXPECT_TRUE(copy(true, "INBLOCKS") == expected);
    }
  }
}

}  // namespace
}  // namespace kalvo
