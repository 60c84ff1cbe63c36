// The texts of the colour editor's three help pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

/// The texts of page 1, 2 or 3, without their indent (page 3 without its
/// closing notice). Pages 1 and 2 have 20 lines.
const std::vector<std::string_view>& HelpPage(int page);
/// The closing notice below page 3's texts, without its last line.
const std::vector<std::string_view>& HelpNotice();
/// A help line as shown: 70 characters, the text after 10 blanks (14 for
/// line 10 of page 1, counted from 1).
std::string HelpLine(int page, int line, std::string_view text);
/// The last line of the notice: "Thank-You!" after 29 blanks, 70 in all.
std::string HelpThankYouLine();

/// The prompts below pages 1 and 2.
inline constexpr std::string_view kHelpPrompt1 =
    "                      Press any Key to Continue...";
inline constexpr std::string_view kHelpPrompt2 =
    "                    Press any Key to Continue ... ";

}  // namespace kalvo
