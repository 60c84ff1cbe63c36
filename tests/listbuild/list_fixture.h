// One run of the list builder on the shared board fixture, with its
// platform unwatched, and what the list pages and the screen look like.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "listbuild/list_builder.h"
#include "support/board_folder.h"
#include "support/text_lines.h"

namespace kalvo::testing {

class ListBuildTest : public BoardFolderTest {
 protected:
  ListBuildTest() : BoardFolderTest(/*watched=*/false) {}

  /// Runs the builder over KLVLIST.CFG holding `config`.
  int Run(const std::string& config, const std::string& command_tail = "KLVLIST.CFG") {
    Put("KLVLIST.CFG", config);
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
