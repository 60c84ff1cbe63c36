// DOS text built from its lines, for the files tests put in place and
// expect back.
#pragma once

#include <initializer_list>
#include <string>

namespace kalvo {

/// The lines joined as a DOS text file: each one ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace kalvo
