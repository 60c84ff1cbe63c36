// The command interpreter stand-ins: a DOS "DIR" listing written to a file,
// and starting a sibling program without a shell.
#include "platform/commands/commands.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "platform/commands/child_process.h"
#include "platform/dos/wildcard.h"

namespace kalvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

/// A number with thousands separators, as DOS 6 lists sizes.
std::string WithCommas(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

}  // namespace

std::string DirListingLine(const DirEntry& entry) {
  std::string name = DosUpper(entry.name);
  std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  const DosStamp& s = entry.stamp;
  int hour12 = s.hour() % 12 == 0 ? 12 : s.hour() % 12;
  char time[16];
  std::snprintf(time, sizeof time, "%2d:%02d%c", hour12, s.minute(), s.hour() < 12 ? 'a' : 'p');
  return PadRight(base, 8) + " " + PadRight(ext, 3) +
         PadLeft(WithCommas(static_cast<std::uint64_t>(entry.size)), 14) + " " + Two(s.month()) +
         "-" + Two(s.day()) + "-" + Two(s.year()) + "  " + time;
}

int Commands::DirListing(std::string_view pattern, std::string_view output) {
  // As with "DIR pattern > output", the output file exists before the
  // directory is read.
  std::unique_ptr<DosFile> out;
  if (int err = files_.OpenWrite(output, &out)) return err;
  // An older listing in its place is emptied now, not when the new one is
  // written, so the listing shows the output file as DOS did: 0 bytes.
  if (int err = out->Flush()) return err;

  std::string search(pattern);
  if (search.empty() || IsSeparator(search.back()) || files_.DirectoryExists(search)) {
    if (!search.empty() && !IsSeparator(search.back()) && search.back() != ':') search += '\\';
    search += "*.*";
  }
  std::size_t split = search.size();
  while (split > 0 && !IsSeparator(search[split - 1])) --split;
  if (split == 0 && search.size() >= 2 && search[1] == ':') split = 2;
  std::string host_dir = files_.host_cwd();
  int dir_err = split == 0 ? dos::kOk : files_.ToHost(search.substr(0, split), &host_dir);
  if (dir_err == dos::kBadFileName || dir_err == dos::kDeviceUnavailable) return dir_err;
  std::string dos_dir = files_.ToDos(host_dir);
  char drive = dos_dir.size() >= 2 && dos_dir[1] == ':' ? dos_dir[0] : 'C';

  std::vector<DirEntry> found;
  int err = files_.FindFiles(search, &found);
  if (err != dos::kOk && err != dos::kFileNotFound && err != dos::kPathNotFound) return err;

  struct statvfs vfs {};
  bool have_vfs = ::statvfs(host_dir.c_str(), &vfs) == 0;
  unsigned long serial = have_vfs ? vfs.f_fsid : 0;
  char serial_text[16];
  std::snprintf(serial_text, sizeof serial_text, "%04lX-%04lX", (serial >> 16) & 0xFFFF,
                serial & 0xFFFF);

  out->WriteLine("");
  out->WriteLine(std::string(" Volume in drive ") + drive + " has no label");
  out->WriteLine(std::string(" Volume Serial Number is ") + serial_text);
  out->WriteLine(" Directory of " + dos_dir);
  out->WriteLine("");
  if (err == dos::kPathNotFound) {
    out->WriteLine("Path not found");
  } else if (err == dos::kFileNotFound) {
    out->WriteLine("File not found");
  } else {
    std::uint64_t total = 0;
    for (const DirEntry& entry : found) {
      out->WriteLine(DirListingLine(entry));
      total += static_cast<std::uint64_t>(entry.size);
    }
    out->WriteLine(PadLeft(std::to_string(found.size()), 9) + " file(s)" +
                   PadLeft(WithCommas(total), 15) + " bytes");
    std::uint64_t free_bytes =
        have_vfs ? static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize : 0;
    out->WriteLine(PadLeft(WithCommas(free_bytes), 32) + " bytes free");
  }
  return out->Close();
}

int Commands::RunSibling(const std::string& name, const std::vector<std::string>& args) {
  // Only a program beside this one: a plain file name, never a path.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      program_dir_.empty())
    return -1;
  std::string path = program_dir_ + "/" + name;
  if (::access(path.c_str(), X_OK) != 0) return -1;

  ChildStart start;
  start.path = path;
  start.argv.push_back(name);
  start.argv.insert(start.argv.end(), args.begin(), args.end());
  // The child works in this program's current directory (which tests set
  // apart from the process's own).
  start.folder = files_.host_cwd();
  start.stops = ChildStops::kChildHasTerminal;
  start.before = before_child_;
  start.after = after_child_;
  const ChildResult result = RunChild(start);
  return result.started && !result.lost ? result.status : -1;
}

}  // namespace kalvo
