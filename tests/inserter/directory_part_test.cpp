// Where a DIR file's backup goes: the folder part of its DOS path.
#include <gtest/gtest.h>

#include "inserter/work_item.h"

namespace kalvo {
namespace {

TEST(DirectoryPartTest, UpToTheLastBackslash) {
  EXPECT_EQ(DirectoryPart("D:\\PCB\\DIRS\\DIR1"), "D:\\PCB\\DIRS\\");
  EXPECT_EQ(DirectoryPart("\\DIR1"), "\\");
  EXPECT_EQ(DirectoryPart("DIR1"), "");
  EXPECT_EQ(DirectoryPart("D:DIR1"), "");
}

}  // namespace
}  // namespace kalvo
