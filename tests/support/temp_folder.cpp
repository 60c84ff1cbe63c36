/*
 * Gives a test its own folder on the host and simple file steps inside it. The constructor stores
 * the folder's path, the file steps build host paths from it with operator/, and the destructor
 * deletes the tree. Contents are read and written in binary, so CR LF pairs compare exactly.
 */
#include "support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kalvo {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvo-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Put(const std::string& rel, const std::string& bytes) const {
  std::string path = *this / rel;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string TempFolder::Get(const std::string& rel) const {
  std::ifstream in(*this / rel, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempFolder::Exists(const std::string& rel) const {
  std::error_code ignored;
  return std::filesystem::exists(*this / rel, ignored);
}

std::string TempFolder::MakeFolder(const std::string& rel) const {
  std::string path = *this / rel;
  std::filesystem::create_directories(path);
  return path;
}

void TempFolder::Touch(const std::string& rel, std::time_t when) const {
  const timespec times[2] = {{when, 0}, {when, 0}};
  std::string path = *this / rel;
  // ASSERT_EQ returns from this function only; the calling test goes on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void TempFolder::Touch(const std::string& rel, int year, int month, int day, int hour, int minute,
                       int second) const {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 leaves it to mktime to work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  Touch(rel, std::mktime(&local));
}

}  // namespace kalvo
