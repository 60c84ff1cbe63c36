// The conferences the operator chose on the selection screen.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The selection an answer gives: "9999" (every configuration file),
/// "0000" (the main board), or conference texts each preceded by "/"
/// ("/0005/0012"), each once. Trailing commas are dropped first; an answer
/// of nothing but commas gives an empty selection.
std::string SelectionFromAnswer(std::string_view answer);

/// Whether a configuration file whose name carries `conference_text` is
/// chosen by `selection`.
bool SelectionChooses(std::string_view selection, std::string_view conference_text);

}  // namespace kalvo
