// A fresh folder with a headless platform, files written into it, and one
// run of the list builder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "listbuild/list_builder.h"
#include "support/headless.h"

namespace kalvo::testing {

/// The lines joined as a DOS text file: each one ended by CR LF.
inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ListBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/klvlist-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    host_ = std::make_unique<HeadlessPlatform>(dir_, /*watched=*/false);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }

  /// Runs the builder over KLVLIST.CFG holding `config`.
  int Run(const std::string& config, const std::string& command_tail = "KLVLIST.CFG") {
    Write("KLVLIST.CFG", config);
    ListBuilder builder(host_->platform());
    return builder.Run(command_tail);
  }

  /// The screen rows up to the last one that is not blank, trailing blanks
  /// removed.
  std::vector<std::string> ScreenLines() const {
    std::vector<std::string> lines;
    std::istringstream text(host_->ScreenText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  int Beeps() const {
    int beeps = 0;
    for (const SoundEvent& event : host_->sound.events) beeps += event.beep ? 1 : 0;
    return beeps;
  }

  std::string dir_;
  std::unique_ptr<HeadlessPlatform> host_;
};

/// The heading line of page `page` with `name` (empty for a header page).
inline std::string Heading(const std::string& name, int page) {
  std::string line = "\f " + name;
  line.resize(74, ' ');
  std::string number = std::to_string(page);
  return line + "Pg" + std::string(4 - number.size(), ' ') + number;
}
inline const std::string kDoubleLine(80, '\xCD');

}  // namespace kalvo::testing
