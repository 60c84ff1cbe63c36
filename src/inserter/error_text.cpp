/*
 * Maps a DOS error number to its screen text, with one padded fallback for unknown numbers and
 * empty texts.
 */
#include "inserter/error_text.h"

#include "platform/dos/dos_error.h"

namespace kalvo {

std::string_view ErrorText(int error) {
  const dos::ErrorInfo* info = dos::FindError(error);
  if (info != nullptr && !info->screen_text.empty()) return info->screen_text;
  return "       UnDefined Error        ";
}

}  // namespace kalvo
