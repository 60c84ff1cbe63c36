// A file of the run's own in --out (a temporary name), written in order
// and read back once: what a directory's worker made for files.json and
// new.html, until the run takes it in the board's order.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "site/site_output.h"

namespace kalvo::site {

class SpoolFile {
 public:
  explicit SpoolFile(SiteFolder& folder);
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  void Write(std::string_view bytes);
  long long size() const { return size_; }
  /// Hands the bytes written, in blocks, to `take(std::string_view)`;
  /// false (after a message) when they could not all be written or read.
  template <typename Take>
  bool ReadBack(Take&& take) {
    if (!file_ || std::fflush(file_) != 0) return Failed();
    std::rewind(file_);
    char block[1 << 16];
    long long left = size_;
    while (left > 0) {
      const std::size_t got = std::fread(block, 1, sizeof block, file_);
      if (got == 0) return Failed();
      take(std::string_view(block, got));
      left -= static_cast<long long>(got);
    }
    return !failed_;
  }

 private:
  bool Failed();

  SiteFolder& folder_;
  std::string name_;
  std::FILE* file_ = nullptr;
  long long size_ = 0;
  bool failed_ = false;
};

}  // namespace kalvo::site
