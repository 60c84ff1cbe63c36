/*
 * Builds the HTML pages of one directory and, in the same pass over its DIR file, its JSON objects
 * and its rows for the list of new files. Each line is classified, rendered into a buffer for the
 * current page, and, if it belongs to an entry, also passed to the two spools. An entry's JSON
 * object and row stay open while its continuation lines arrive, and the next entry, an unrelated
 * line or the end of the file closes them. A full page is ended and replaced by the next part
 * while the classifier and the spools carry on.
 */
#include "site/directory_job.h"

#include <set>

#include "common/html_page.h"
#include "common/render.h"
#include "platform/dos/dos_error.h"
#include "platform/screen/cp437.h"
#include "site/dir_entries.h"
#include "site/render_file.h"
#include "site/site_names.h"
#include "site/site_pages.h"
#include "site/site_state.h"

namespace kalvo::site {

void RunDirectoryJob(DosFiles& files, SiteFolder& folder, const std::string& board_title,
                     DirectoryJob& job) {
  const Conference& conference = job.conference;
  const Directory& directory = job.directory;
  // The file layer's list may already hold messages from earlier work, so only those added after
  // this point are copied to the job. Both ways out of the function therefore call Collect.
  const std::size_t diagnostics_before = files.diagnostics().size();
  auto Collect = [&] {
    const auto& all = files.diagnostics();
    job.diagnostics.assign(all.begin() + static_cast<std::ptrdiff_t>(diagnostics_before),
                           all.end());
  };
  auto note_input = [&](const std::string& dos_path) {
    std::string host;
    // A path that cannot be mapped to the host is left out of the inputs.
    if (files.ToHost(dos_path, &host) == 0)
      job.inputs.push_back(host + '\t' + FileIdentityText(host));
  };
  auto report_read = [&](int error) {
    files.ReportFailure(error);
    job.failed = true;
  };
  const std::string where = "Conference " + std::to_string(conference.number) + ", directory " +
                            std::to_string(directory.record.number);
  const std::string title = cp437::ToUtf8(conference.name) + " \xE2\x80\x93 " +
                            cp437::ToUtf8(directory.record.description);
  int part = 1;
  int on_page = 0;
  std::string page_name = DirectoryPage(conference.number, directory.key, part);
  auto page = std::make_unique<SiteFile>(folder, page_name);
  auto navigation = [&](int this_part, bool next) {
    std::string nav = "<nav class=\"site\"><a href=\"../index.html\">";
    AppendPlainText(board_title, &nav);
    nav += "</a> \xE2\x80\xBA " + Link("../" + ConferencePage(conference.number), conference.name);
    if (this_part > 1) {
      nav += " \xE2\x80\xBA <a href=\"../" +
             DirectoryPage(conference.number, directory.key, this_part - 1) +
             "\" rel=\"prev\">previous page</a>";
    }
    if (next) {
      nav += " \xE2\x80\xBA <a href=\"../" +
             DirectoryPage(conference.number, directory.key, this_part + 1) +
             "\" rel=\"next\">next page</a>";
    }
    return nav + "</nav>\n";
  };
  auto start_page = [&](SiteFile& file, int this_part) {
    std::string head = SitePageStart(title);
    // The page is written as it goes, and at its top it is not yet known whether another will
    // follow, so only the navigation at the bottom can carry a next link.
    head += navigation(this_part, false);
    head += "<div class=\"site\"><h1>";
    AppendBoardText(directory.record.description, &head);
    head += "</h1><p>";
    AppendBoardText(where, &head);
    if (this_part > 1) head += ", page " + std::to_string(this_part);
    head += "</p></div>\n";
    file.Write(head);
  };
  start_page(*page, part);
  const std::string header = HeaderFileOf(conference, directory);
  if (!header.empty()) note_input(header);  // a header not there yet may come later
  if (!header.empty() && files.FileExists(header)) {
    const int error = RenderFileInto(
        files, header, *page,
        [](std::string_view, const std::string& rendered, std::string* out) { *out += rendered; });
    if (error != 0) report_read(error);
  }

  std::unique_ptr<DosFile> dir;
  int error = 0;
  note_input(directory.record.dir_file);
  if ((error = files.OpenRead(directory.record.dir_file, &dir)) != 0) {
    // A DIR file that is not there is a directory shown as missing, as in
    // the generator's menu; any other failure is an error of the run.
    if (error == dos::kFileNotFound || error == dos::kPathNotFound) {
      // A missing DIR file gives only a warning and leaves job.failed unset, unlike the other
      // errors, which go through report_read.
      files.ReportWarning(error, "its directory's page says it is missing");
    } else {
      report_read(error);
    }
    std::string note = "<p class=\"site\">The DIR file ";
    AppendBoardText(directory.record.dir_file, &note);
    note += error == dos::kFileNotFound || error == dos::kPathNotFound
                ? " is missing.</p>\n"
                : " could not be read.</p>\n";
    page->Write(note);
    page->Write(navigation(part, false));
    page->Write(html::kPageEnd);
    page->Finish();
    Collect();
    return;
  }
  // The classifier lives for the whole DIR file, while the renderer and the anchors start afresh
  // with each page. A new one per page would forget the totals that decide whether an entry of
  // size 0 counts.
  EntryLines kinds;
  auto renderer = std::make_unique<DisplayRenderer>(RenderMode::kHtml);
  std::string out = html::FileStart(directory.record.dir_file);
  std::string rendered, json, with_end;
  std::set<std::string> anchors;  // of this page: a name listed twice gets "~2" ...
  bool json_open = false;
  auto close_json = [&] {
    // Ends the description array and the entry's object. The flag makes a second call harmless, so
    // callers need not know whether an object is open.
    if (json_open) job.json.Write("]}");
    json_open = false;
  };
  auto flush = [&] {
    page->Write(out);
    out.clear();
  };
  // Ends the page; `more` when another page of the directory follows.
  auto end_page = [&](bool more) {
    // The renderer comes first because what it still has to write belongs inside the file block
    // that kFileEnd closes.
    renderer->Finish(&out);
    out += html::kFileEnd;
    out += navigation(part, more);
    out += html::kPageEnd;
    flush();
    page->Finish();
  };
  std::string_view line;
  while ((error = dir->ReadLineView(&line)) == 0) {
    const LineKind kind = kinds.Take(line);
    // Testing only when an entry arrives keeps continuation lines on the page of their entry. It
    // also means that exactly 1,000 entries make one page, and the 1,001st starts part 2.
    if (kind == LineKind::kEntry && on_page == kEntriesPerPage) {
      // The page is full: it ends with a link to the next one.
      end_page(true);
      // The part goes up only after end_page has used the old number for its links. The new page
      // name must be set before the entry below builds its own link from it.
      page_name = DirectoryPage(conference.number, directory.key, ++part);
      page = std::make_unique<SiteFile>(folder, page_name);
      start_page(*page, part);
      renderer = std::make_unique<DisplayRenderer>(RenderMode::kHtml);
      out = html::FileStart(directory.record.dir_file);
      anchors.clear();
      on_page = 0;
    }
    rendered.clear();
    with_end.assign(line).append("\r\n");
    renderer->FeedLine(with_end, &rendered);
    if (kind == LineKind::kEntry) {
      ++on_page;
      close_json();
      const EntryFields fields = ReadEntryFields(line);
      std::string anchor = EntryAnchor(fields.name);
      // Each failed insert tries the next suffix, so a name listed three times on a page gets its
      // plain anchor, then "~2", then "~3".
      for (int copy = 2; !anchors.insert(anchor).second; ++copy) {
        anchor = EntryAnchor(fields.name) + "~" + std::to_string(copy);
      }
      AppendAroundLine(rendered, "<a id=\"" + anchor + "\"></a>", "", &out);
      const std::string link = page_name + "#" + anchor;
      json = ",\n";
      json += "{\"conference\":" + std::to_string(conference.number) +
              ",\"directory\":" + std::to_string(directory.record.number) + ",\"name\":";
      AppendJsonString(fields.name, &json);
      json += ",\"size\":" + std::to_string(fields.size) + ",\"date\":";
      json += fields.date ? "\"" + IsoDateText(*fields.date) + "\"" : std::string("null");
      json += ",\"page\":\"" + link + "\",\"description\":[";
      // The description is an array with one string per line. It is left open here, so that
      // continuation lines can add theirs.
      AppendJsonString(WithoutColourCodes(fields.description), &json);
      job.json.Write(json);
      json_open = true;
      ++job.entries;
      if (job.new_rows.Keeps(fields.date)) {
        job.new_rows.StartRow(fields.date, link, fields.name, fields.size,
                              WithoutColourCodes(fields.description), where);
      } else {
        // An entry that is not kept must still end the row before it, or its continuation lines
        // would go to that earlier entry through AddLine.
        job.new_rows.EndRow();
      }
    } else if (kind == LineKind::kContinuation) {
      out += rendered;
      const std::string text = WithoutColourCodes(ContinuationText(line));
      json.clear();
      // The comma is right without a check: a continuation line is reported only inside an entry,
      // whose object is open and already holds its first description string.
      json += ',';
      AppendJsonString(text, &json);
      job.json.Write(json);
      job.new_rows.AddLine(text);
    } else {
      out += rendered;
      close_json();
      job.new_rows.EndRow();
    }
    // Sending the buffer on once it passes 64 KiB keeps a long page from being held in it whole.
    if (out.size() > 65536) flush();
  }
  close_json();
  job.new_rows.EndRow();
  // The loop stops on any error, and only the end of the file is the expected one. After a real
  // read error the last page is still completed with the lines that were read.
  if (error != dos::kInputPastEnd) report_read(error);
  end_page(false);
  Collect();
}

}  // namespace kalvo::site
