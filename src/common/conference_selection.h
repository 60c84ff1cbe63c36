// The conferences the operator chose on a selection screen: kvinclud and
// kvconfig read the same answer the same way.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The selection an answer gives: "9999" (every conference),
/// "0000" (the main board), or conference texts each preceded by "/"
/// ("/0005/0012"), each once. Trailing commas are dropped first; an answer
/// of nothing but commas gives an empty selection.
std::string SelectionFromAnswer(std::string_view answer);

/// Whether the conference of `conference_text` is chosen by `selection`
/// (a plain substring test: the "/" separators keep one entry from
/// matching across two).
bool SelectionChooses(std::string_view selection, std::string_view conference_text);

}  // namespace kalvo
