// The fixture for tests that run a program on a board: a fresh folder that
// is the program's current directory, a headless platform on it, the
// folder's files and what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "support/headless.h"
#include "support/temp_folder.h"

namespace kalvo {

class BoardFolderTest : public ::testing::Test {
 protected:
  /// `watched`: whether the platform behaves as if a person watched the
  /// screen (false: as under cron or in a pipe).
  explicit BoardFolderTest(bool watched = true)
      : host_(std::make_unique<HeadlessPlatform>(root_, watched)) {}

  /// Files by their path relative to the board folder.
  std::string Put(const std::string& rel, const std::string& bytes) const {
    return folder_.Put(rel, bytes);
  }
  std::string Get(const std::string& rel) const { return folder_.Get(rel); }
  bool Exists(const std::string& rel) const { return folder_.Exists(rel); }
  std::string MakeFolder(const std::string& rel) const { return folder_.MakeFolder(rel); }
  /// Sets a file's last-write time, given in local time.
  void Touch(const std::string& rel, int year, int month, int day, int hour, int minute,
             int second) const {
    folder_.Touch(rel, year, month, day, hour, minute, second);
  }
  /// The host path of `rel`.
  std::string Host(const std::string& rel) const { return folder_ / rel; }

  /// Row `row` of the screen, trailing blanks removed.
  std::string Row(int row) const;
  std::string Text(int row, int col, int length) const {
    return host_->screen().TextAt(row, col, length);
  }
  const Cell& At(int row, int col) const { return host_->screen().At(row, col); }
  /// How often the program beeped.
  int Beeps() const;

 private:
  TempFolder folder_;  // first: made before the platform, removed after it

 protected:
  const std::string root_ = folder_.path();  ///< the board folder's host path
  std::unique_ptr<HeadlessPlatform> host_;
};

}  // namespace kalvo
