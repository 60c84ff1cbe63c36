// A whole display file (a DIR menu, a header file) rendered into a page as
// kvview --html renders it, line by line, so the caller can put a link or
// an anchor around a line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/html_page.h"
#include "common/render.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "site/site_output.h"

namespace kalvo::site {

/// Renders `dos_path` into `page` as one file block. `line(text, rendered,
/// out)` appends each line's rendered form to `out` (with whatever it
/// adds). Returns 0, or the DOS error number of the open or of a read (the
/// lines before it are on the page).
template <typename LineHook>
int RenderFileInto(DosFiles& files, const std::string& dos_path, SiteFile& page, LineHook&& line) {
  std::unique_ptr<DosFile> file;
  if (const int error = files.OpenRead(dos_path, &file)) return error;
  DisplayRenderer renderer(RenderMode::kHtml);
  std::string rendered, with_end, out = html::FileStart(dos_path);
  std::string_view text;
  int error;
  while ((error = file->ReadLineView(&text)) == 0) {
    with_end.assign(text).append("\r\n");
    rendered.clear();
    renderer.FeedLine(with_end, &rendered);
    line(text, rendered, &out);
    if (out.size() > 65536) {
      page.Write(out);
      out.clear();
    }
  }
  renderer.Finish(&out);
  out += html::kFileEnd;
  page.Write(out);
  return error == dos::kInputPastEnd ? 0 : error;
}

}  // namespace kalvo::site
