// kalvo30 run on the shared board fixture, and a helper for the short
// expected texts that tests write out inline.
#pragma once

#include <filesystem>
#include <string>

#include "generator/generator.h"
#include "support/board_folder.h"
#include "support/text_lines.h"

namespace kalvo::testing {

inline std::string Rep(char ch, int count) { return std::string(count, ch); }

class BoardTest : public BoardFolderTest {
 protected:
  int Run(const std::string& tail) { return RunKalvo30(host_->platform(), tail); }
};

}  // namespace kalvo::testing
