// The folder and the last name of a Linux path, by one rule for the whole
// suite: the file layer syncs and names the folder of a file it replaced,
// kvbatch runs programs in the folder of its batch file, and a program
// names itself by the last name of its path.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The folder that holds `path`: all before its last '/'. A name right
/// under the root ("/x") is in "/", a bare name ("x", or "") in ".", so
/// the answer is always a path the system can open.
inline std::string HostFolder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

/// The last name of `path`: all after its last '/' (a bare name whole;
/// empty when the path ends in '/').
inline std::string HostLastName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// True when `path` is the folder `dir` or lies below it (both spelled
/// alike, without a trailing '/' except the root "/").
inline bool HostPathWithin(std::string_view dir, std::string_view path) {
  if (dir == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, dir.size()) == dir &&
         (path.size() == dir.size() || path[dir.size()] == '/');
}

}  // namespace kalvo
