// Walks a refused path from its drive down, one folder at a time, through
// the file layer's own translation, so the reason names the first part of
// the path that is wrong as the programs would look it up.
#include "autoconfig/path_reason.h"

namespace kalvo {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string PathReason(DosFiles& files, std::string_view dos_path, PathWanted wanted,
                       int open_error) {
  std::string host;
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      files.ToHost(dos_path.substr(0, 2), &host) == dos::kDeviceUnavailable) {
    return files.UnmappedDrive(dos_path[0]);
  }
  // The end of the last name: a folder typed with a backslash after it
  // names the same folder.
  std::size_t end = dos_path.size();
  while (end > 0 && IsSeparator(dos_path[end - 1])) --end;
  for (std::size_t at = 0; at <= end; ++at) {
    if (at < end && !IsSeparator(dos_path[at])) continue;
    const std::string_view prefix = dos_path.substr(0, at);
    // The drive alone and the root are there whenever the drive is.
    if (prefix.empty() || (prefix.size() == 2 && prefix[1] == ':') || IsSeparator(prefix.back()))
      continue;
    if (int error = files.ToHost(prefix, &host)) {
      if (error == dos::kBadFileName) return "not a valid DOS path";
      return dos::Reason(error);
    }
    const bool last = at == end;
    const bool folder = files.DirectoryExists(prefix);
    if (!last || wanted == PathWanted::kFolder) {
      if (folder) continue;
      if (files.FileExists(prefix)) return host + " is a file, not a folder";
      return "the folder " + host + " does not exist";
    }
    if (folder) return host + " is a folder, not a file";
    if (!files.FileExists(prefix)) return "the file " + host + " does not exist";
  }
  if (host.empty()) return "not a valid DOS path";
  return dos::Reason(open_error);
}

}  // namespace kalvo
