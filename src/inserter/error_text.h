// The 30-character texts under kvinclud's error display.
#pragma once

#include <string_view>

namespace kalvo {

/// The text shown for a DOS error number; numbers without a text of their
/// own share "UnDefined Error".
std::string_view ErrorText(int error);

}  // namespace kalvo
