// The block reader of the DIR scan splits lines exactly as the file layer's
// own line reading does, also where a line or a CR LF crosses a block.
#include "generator/line_chunks.h"

#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"

namespace kalvo::testing {
namespace {

class LineChunksTest : public BoardTest {
 protected:
  std::vector<std::string> ByFileLayer(const std::string& name) {
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(host_->files.OpenRead(name, &file), 0);
    std::vector<std::string> lines;
    std::string_view line;
    while (file->ReadLineView(&line) == 0) lines.emplace_back(line);
    return lines;
  }
  std::vector<std::string> ByBlocks(const std::string& name) {
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(host_->files.OpenRead(name, &file), 0);
    std::vector<std::string> lines;
    std::string_view line;
    chunks_.Start(*file);  // the same reader for every file, as in a run
    while (chunks_.Next(&line) == 0) lines.emplace_back(line);
    return lines;
  }
  LineChunks chunks_;
};

TEST_F(LineChunksTest, SplitsLikeTheFileLayer) {
  const std::size_t block = 64 * 1024;
  const std::string long_line(block + 10, 'x');
  const std::vector<std::string> contents = {
      "",
      "one\r\ntwo\r\n",
      "lone\rcr\nlf\r\n\r\nlast without end",
      "ends with ctrl-z\r\n\x1A",
      "text\x1A",
      "mid\x1Aline\r\n",
      std::string(block - 1, 'a') + "\r\nnext\r\n",  // CR LF across the block end
      std::string(block - 1, 'b') + "\rnext",        // a lone CR at the block end
      std::string(block - 1, 'c') + "\r",            // and at the end of the file
      "short\r\n" + long_line + "\r\n" + long_line + "\n\x1A",
  };
  for (std::size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    std::string name = "F" + std::to_string(i);
    Put(name, contents[i]);
    EXPECT_EQ(ByBlocks(name), ByFileLayer(name));
  }
}

}  // namespace
}  // namespace kalvo::testing
