// A read buffer passes from file to file (the spare block, the small
// files' buffer), so what one file left in it must never show in the next:
// each file gives its own lines whatever was read before it, and while
// others are open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/buffered_lines.h"
#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

// Every line of `file`: those whose end is in the buffer as the bulk
// reader gives them, the rest one by one, as the list builder reads.
std::vector<std::string> ReadAll(DosFile& file) {
  std::vector<std::string> lines;
  for (;;) {
    file.ReadBufferedLines([&](std::string_view line) { lines.emplace_back(line); });
    std::string_view line;
    const int err = file.ReadLineView(&line);
    if (err == dos::kInputPastEnd) return lines;
    if (err != dos::kOk) {
      lines.push_back("read error " + std::to_string(err));
      return lines;
    }
    lines.emplace_back(line);
  }
}

// Line ends everywhere: a reader that looked past the bytes of a later
// file would find lines in what this one left.
std::string LineEnds(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "\r\n";
  return text;
}

struct ReuseCase {
  const char* name;
  std::string before;  ///< read through first
  std::string after;   ///< then this
  std::vector<std::string> lines;
};

class ReadBufferReuseTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(ReadBufferReuseTest, AFileGivesOnlyItsOwnBytes) {
  const ReuseCase& c = GetParam();
  TempFolder dir;
  DosFiles files(dir.path());
  dir.Put("BEFORE", c.before);
  dir.Put("AFTER", c.after);
  // Twice: the second round finds the buffers the first one kept.
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<DosFile> before;
    ASSERT_EQ(files.OpenRead("BEFORE", &before), 0);
    ReadAll(*before);
    ASSERT_EQ(before->Close(), 0);
    std::unique_ptr<DosFile> after;
    ASSERT_EQ(files.OpenRead("AFTER", &after), 0);
    EXPECT_EQ(ReadAll(*after), c.lines) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBufferReuseTest,
    ::testing::Values(ReuseCase{"SmallAfterABlock", LineEnds(200 * 1024), "ab\r\ncd", {"ab", "cd"}},
                      ReuseCase{"SmallAfterALargerSmallOne", LineEnds(30 * 1024), "ab\r", {"ab"}},
                      ReuseCase{"ACtrlZEndAfterABlock", LineEnds(200 * 1024), "abc\x1A", {"abc"}},
                      ReuseCase{"EmptyAfterABlock", LineEnds(200 * 1024), "", {}},
                      ReuseCase{"ALongLineAfterABlock",
                                LineEnds(200 * 1024),
                                std::string(100 * 1024, 'x') + "\r\ny",
                                {std::string(100 * 1024, 'x'), "y"}},
                      ReuseCase{"SmallAfterASmallerOne",
                                "a\r\n",
                                std::string(40 * 1024, 'z'),
                                {std::string(40 * 1024, 'z')}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header file opened while its DIR file is still being read: both are
// smaller than a block, so one has the spare block and the other the
// small files' buffer, and each keeps its own lines as they alternate.
TEST(ReadBufferReuseOpenTogetherTest, FilesOpenAtOnceKeepTheirOwnLines) {
  TempFolder dir;
  DosFiles files(dir.path());
  dir.Put("BIG", LineEnds(200 * 1024));
  std::string dir_text;
  std::vector<std::string> dir_lines;
  for (int i = 0; i < 500; ++i) {
    dir_lines.push_back("DIR LINE " + std::to_string(i));
    dir_text += dir_lines.back() + "\r\n";
  }
  dir.Put("DIR1", dir_text);
  dir.Put("HEAD1", "header one\r\nend");
  dir.Put("HEAD2", "h2");
  std::unique_ptr<DosFile> big;
  ASSERT_EQ(files.OpenRead("BIG", &big), 0);
  ReadAll(*big);
  big.reset();
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<DosFile> dir_file;
    ASSERT_EQ(files.OpenRead("DIR1", &dir_file), 0);
    std::string_view line;
    ASSERT_EQ(dir_file->ReadLineView(&line), 0);
    EXPECT_EQ(line, dir_lines[0]);
    const std::pair<const char*, std::vector<std::string>> headers[] = {
        {"HEAD1", {"header one", "end"}}, {"HEAD2", {"h2"}}};
    for (const auto& [header, lines] : headers) {
      std::unique_ptr<DosFile> file;
      ASSERT_EQ(files.OpenRead(header, &file), 0);
      EXPECT_EQ(ReadAll(*file), lines) << header;
    }
    std::vector<std::string> rest = ReadAll(*dir_file);
    rest.insert(rest.begin(), dir_lines[0]);
    EXPECT_EQ(rest, dir_lines) << "round " << round;
  }
}

TEST(FileIdentityTest, AnOpenFileIsTheFileItsPathsName) {
  TempFolder dir;
  DosFiles files(dir.path());
  dir.Put("SUB/LIST.TXT", "list\r\n");
  dir.Put("OTHER.TXT", "other\r\n");
  std::filesystem::create_symlink(dir / "SUB/LIST.TXT", dir / "LINK.TXT");
  files.MapDrive('D', dir / "SUB");
  std::unique_ptr<DosFile> opened;
  ASSERT_EQ(files.OpenRead("sub\\list.txt", &opened), 0);
  for (const char* same : {"SUB\\LIST.TXT", "D:\\LIST.TXT", "LINK.TXT"}) {
    FileIdentity identity;
    ASSERT_TRUE(files.IdentifyFile(same, &identity)) << same;
    EXPECT_EQ(opened->identity(), identity) << same;
  }
  FileIdentity other;
  ASSERT_TRUE(files.IdentifyFile("OTHER.TXT", &other));
  EXPECT_FALSE(opened->identity() == other);
}

}  // namespace
}  // namespace kalvo
