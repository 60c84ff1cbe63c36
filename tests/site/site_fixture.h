// A small board in a fresh folder, drive C: mapped to it, and kvsite run
// on it in the test's process, with a fixed day; checks over the whole
// site it makes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/new_files_filter.h"
#include "platform/dos/dos_files.h"
#include "site/page_checks.h"
#include "site/site_names.h"
#include "site/site_run.h"
#include "support/temp_folder.h"

namespace kalvo::site_test {

inline constexpr CalendarDate kToday{2027, 1, 2};

/// A DIR file entry line: name in columns 1-12, size to column 21, the
/// date (mm-dd-yy) in 24-31, the description from 34.
inline std::string EntryLine(const std::string& name, long long size, const std::string& date,
                             const std::string& description) {
  std::string line = name;
  line.resize(12, ' ');
  std::string digits = std::to_string(size);
  line += std::string(9 - digits.size(), ' ') + digits + "  " + date + "  " + description;
  return line;
}

/// "mm-dd-yy" of the day `days` before kToday.
inline std::string DaysAgo(int days) {
  const CalendarDate date = DateOfDayNumber(DayNumber(kToday) - days);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month, date.day, date.year % 100);
  return text;
}

class SiteTest : public ::testing::Test {
 protected:
  void SetUp() override { board_.Put("DRIVES.CFG", "C:=" + board_.path() + "\r\n"); }

  /// Runs kvsite in the board folder; its exit status.
  int Build(site::SiteOptions options = {}) {
    options.out = board_ / "site";
    DosFiles files(board_.path());
    EXPECT_TRUE(files.LoadDriveConfig()) << files.error();
    std::ostringstream out, err;
    const int status = site::BuildSite(files, options, {kToday, "2027-01-02T06:00:00Z"}, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  std::string Site(const std::string& relative) const { return board_.Get("site/" + relative); }

  /// The files of the site (relative names) that kvsite names.
  std::vector<std::string> SiteFiles() const {
    std::vector<std::string> names;
    const std::filesystem::path root = board_ / "site";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = std::filesystem::relative(entry.path(), root).string();
      if (site::IsSitePageName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  /// Every page sound, every link of every page to a file of the site and
  /// an id on it, files.json valid. Returns the strings of files.json.
  std::vector<std::string> CheckWholeSite() {
    std::map<std::string, std::vector<std::string>> ids;
    const std::vector<std::string> names = SiteFiles();
    for (const std::string& name : names) {
      if (name.ends_with(".html")) ids[name] = AttributeValues(Site(name), "id");
    }
    for (const std::string& name : names) {
      if (!name.ends_with(".html")) continue;
      const std::string page = Site(name);
      EXPECT_EQ(PageProblem(page), "") << name;
      const std::string folder =
          name.find('/') == std::string::npos ? "" : name.substr(0, name.find('/') + 1);
      for (const std::string& href : AttributeValues(page, "href")) {
        std::string target = href.substr(0, href.find('#'));
        target = target.starts_with("../") ? target.substr(3) : folder + target;
        EXPECT_TRUE(std::find(names.begin(), names.end(), target) != names.end())
            << name << " links to " << href;
        if (href.find('#') == std::string::npos) continue;
        const std::string id = href.substr(href.find('#') + 1);
        const auto& on_page = ids[target];
        EXPECT_TRUE(std::find(on_page.begin(), on_page.end(), id) != on_page.end())
            << name << " links to " << href << ", an anchor not there";
      }
    }
    std::vector<std::string> strings;
    EXPECT_EQ(JsonProblem(Site("files.json"), &strings), "");
    return strings;
  }

  /// modification time and inode of every file of the site.
  std::map<std::string, std::pair<long long, long long>> Stamps() const {
    std::map<std::string, std::pair<long long, long long>> stamps;
    for (const std::string& name : SiteFiles()) {
      struct stat info {};
      ::stat((board_ / ("site/" + name)).c_str(), &info);
      stamps[name] = {info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                      static_cast<long long>(info.st_ino)};
    }
    return stamps;
  }

  TempFolder board_;
  std::string out_;
  std::string err_;
};

}  // namespace kalvo::site_test
