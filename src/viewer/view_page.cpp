#include "viewer/view_page.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/html_page.h"
#include "viewer/view_files.h"

namespace kalvo {

namespace {

/// The mode a new page gets: the old page's, else what the umask leaves of
/// read and write for all, so the web server can read it as it read any
/// file the sysop made.
mode_t PageMode(const std::string& page) {
  struct stat info {};
  if (stat(page.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

/// The page on `out`, named `out_name` in messages: its head, the files
/// and its end. 0, or 1 after a message.
int PageOn(DosFiles& files, const ViewOptions& options, const std::string& title, std::ostream& out,
           const std::string& out_name, std::ostream& err) {
  out << html::PageStart(title);
  int status = ViewFilesOn(files, options.files, RenderMode::kHtml, out, out_name, err);
  out << html::kPageEnd;
  out.flush();
  if (status == 0 && !out) {
    err << "kvview: write error on " << out_name << "\n";
    status = 1;
  }
  return status;
}

int WritePage(DosFiles& files, const ViewOptions& options, const std::string& title,
              std::ostream& err) {
  std::string temp = options.page + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    err << "kvview: " << options.page << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const mode_t mode = PageMode(options.page);
  close(fd);
  int status;
  {
    std::ofstream page(temp, std::ios::binary | std::ios::trunc);
    status = PageOn(files, options, title, page, options.page, err);
    page.close();  // a failure the flush did not show yet
    if (status == 0 && !page) {
      err << "kvview: write error on " << options.page << "\n";
      status = 1;
    }
  }
  if (status == 0 &&
      (chmod(temp.c_str(), mode) != 0 || rename(temp.c_str(), options.page.c_str()) != 0)) {
    err << "kvview: " << options.page << ": " << std::strerror(errno) << "\n";
    status = 1;
  }
  if (status != 0) {
    unlink(temp.c_str());
    err << "kvview: " << options.page << " not written\n";
  }
  return status;
}

}  // namespace

std::string DefaultPageTitle(const std::vector<std::string>& files) {
  std::string title;
  for (const std::string& file : files) {
    const std::size_t slash = file.find_last_of("/\\");
    if (!title.empty()) title += ' ';
    title += slash == std::string::npos ? file : file.substr(slash + 1);
  }
  return title;
}

int ViewPage(DosFiles& files, const ViewOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.error.empty() || options.files.empty()) {
    err << "kvview: " << (options.error.empty() ? "no file named" : options.error) << "\n"
        << kViewUsage;
    return 2;
  }
  const std::string title = options.title.empty() ? DefaultPageTitle(options.files) : options.title;
  if (!options.page.empty()) return WritePage(files, options, title, err);
  return PageOn(files, options, title, out, "standard output", err);
}

}  // namespace kalvo
