#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvo {
namespace {

// The folder and last name of every shape of host path the file layer,
// kvbatch and the program entry take apart. A name right under the root
// has the root for its folder; a bare name has the current folder.
TEST(HostPathTest, FolderAndLastName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* last_name;
  };
  const Case cases[] = {
      {"/srv/bbs/PCB/DIR1", "/srv/bbs/PCB", "DIR1"},
      {"/x", "/", "x"},
      {"/", "/", ""},
      {"x", ".", "x"},
      {"", ".", ""},
      {"./x", ".", "x"},
      {"a/b/", "a/b", ""},
      {"rel/dir/CONF.CFG", "rel/dir", "CONF.CFG"},
      {"/srv/x.y\\z", "/srv", "x.y\\z"},  // a backslash is a character of a Linux name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostFolder(c.path), c.folder);
    EXPECT_EQ(HostLastName(c.path), c.last_name);
  }
}

// A folder holds itself and what lies below it, never a name that only
// begins with its name.
TEST(HostPathTest, WithinAFolder) {
  struct Case {
    const char* dir;
    const char* path;
    bool within;
  };
  const Case cases[] = {
      {"/srv/bbs", "/srv/bbs", true},
      {"/srv/bbs", "/srv/bbs/PCB/DIR1", true},
      {"/srv/bbs", "/srv/bbs2/DIR1", false},
      {"/srv/bbs", "/srv", false},
      {"/", "/etc/passwd", true},
      {"/", "relative", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostPathWithin(c.dir, c.path), c.within) << c.dir << " " << c.path;
}

}  // namespace
}  // namespace kalvo
