// A small board in a fresh temporary folder, a headless platform on it,
// and the expected menu and header lines built straight from their layout.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "generator/generator.h"
#include "support/headless.h"

namespace kalvo::testing {

inline std::string Rep(char ch, int count) { return std::string(count, ch); }

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() {
    char pattern[] = "/tmp/kalvo-gen-XXXXXX";
    root_ = mkdtemp(pattern);
    host_ = std::make_unique<HeadlessPlatform>(root_);
  }
  ~BoardTest() override { std::filesystem::remove_all(root_); }

  /// Writes a file under the board folder (parent folders created).
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(std::filesystem::path(root_) / name, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(root_) / name);
  }
  /// Sets a file's last-write time (local time).
  void Touch(const std::string& name, int year, int month, int day, int hour, int minute,
             int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t when = std::mktime(&tm);
    timespec times[2] = {{when, 0}, {when, 0}};
    std::string path = (std::filesystem::path(root_) / name).string();
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  int Run(const std::string& tail) { return RunKalvo30(host_->platform(), tail); }
  std::string Row(int row) const {
    std::string text = host_->screen().RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string Text(int row, int col, int length) const {
    return host_->screen().TextAt(row, col, length);
  }
  const Cell& At(int row, int col) const { return host_->screen().At(row, col); }

  std::string root_;
  std::unique_ptr<HeadlessPlatform> host_;
};

/// Lines joined with CR LF after each.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace kalvo::testing
