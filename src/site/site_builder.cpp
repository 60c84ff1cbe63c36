#include "site/site_builder.h"

#include <algorithm>

#include "common/board_file_names.h"
#include "common/html_page.h"
#include "platform/dos/dos_error.h"
#include "platform/program_help.h"
#include "platform/screen/cp437.h"
#include "site/dir_entries.h"
#include "site/site_names.h"
#include "site/site_pages.h"

namespace kalvo::site {

namespace {

/// The part of files.json before the time, whose width is fixed, so the
/// time can be put in at the end without moving what follows.
constexpr std::size_t kTimeWidth = 20;

std::string PageHead(std::string_view title_utf8) {
  return html::PageStart(title_utf8, kSiteStyle);
}

/// "Conference 12: name" style title of a page, UTF-8.
std::string Utf8(std::string_view cp437_text) { return cp437::ToUtf8(cp437_text); }

}  // namespace

SiteBuilder::SiteBuilder(DosFiles& files, const SiteOptions& options, const SiteClock& clock,
                         std::ostream& out, std::ostream& err)
    : files_(files), options_(options), clock_(clock), out_(out), err_(err) {}

void SiteBuilder::ReportRead(const std::string& dos_path, int error) {
  (void)dos_path;  // the file layer names the path of the failed read
  files_.ReportFailure(error);
  status_ = 1;
}

bool SiteBuilder::OpenInput(const std::string& dos_path, std::unique_ptr<DosFile>* file,
                            int* error) {
  std::string host;
  if (files_.ToHost(dos_path, &host) == 0) state_.AddInput(host);
  *error = files_.OpenRead(dos_path, file);
  return *error == 0;
}

bool SiteBuilder::FindConfigs(std::vector<std::string>* configs) {
  if (!options_.configs.empty()) {
    *configs = options_.configs;
    return true;
  }
  std::vector<DirEntry> found;
  const int error = files_.FindFiles(kConfigFilePattern, &found);
  if (error == dos::kFileNotFound) {
    err_ << "kvsite: no " << kConfigFilePattern << " in " << files_.host_cwd() << "\n";
    return false;
  }
  if (error != 0) {
    ReportRead(std::string(kConfigFilePattern), error);
    return false;
  }
  for (const DirEntry& entry : found) configs->push_back(entry.name);
  return true;
}

void SiteBuilder::ReadConferences(const std::vector<std::string>& configs) {
  std::vector<bool> taken(10000, false);
  for (const std::string& config : configs) {
    Conference conference;
    std::string host;
    if (files_.ToHost(config, &host) == 0) state_.AddInput(host);
    if (const int error = ReadConference(files_, config, &conference)) {
      ReportRead(config, error);
      continue;
    }
    if (conference.number < 0) {
      err_ << "kvsite: " << config << ": not a conference configuration file name (CONFnnnn.CFG)\n";
      status_ = 1;
      continue;
    }
    if (taken[conference.number]) {
      err_ << "kvsite: " << config << ": conference " << conference.number
           << " was read already from another file; this one is left out\n";
      status_ = 1;
      continue;
    }
    taken[conference.number] = true;
    conferences_.push_back(std::move(conference));
  }
  std::stable_sort(conferences_.begin(), conferences_.end(),
                   [](const Conference& a, const Conference& b) { return a.number < b.number; });
}

std::string SiteBuilder::OptionsText(const std::vector<std::string>& configs) const {
  std::string text = std::string(VersionText("kvsite"));
  text.pop_back();
  text += "|" + options_.title + "|" + std::to_string(options_.new_days) + "|" +
          IsoDateText(DateOfDayNumber(DayNumber(clock_.today) - options_.new_days)) + "|" +
          files_.host_cwd();
  for (const std::string& config : configs) text += "|" + config;
  for (char& c : text) {
    if (c == '\n' || c == '\t') c = ' ';
  }
  return text;
}

std::string SiteBuilder::BoardTitle() const {
  if (!options_.title.empty()) return html::ReadableText(options_.title);
  if (!conferences_.empty()) return Utf8(conferences_.front().name);
  return "Files";
}

void SiteBuilder::Finished(SiteFile& file) {
  if (file.Finish() == SiteFile::Outcome::kWritten) changed_ = true;
}

template <typename LineHook>
bool SiteBuilder::RenderFile(const std::string& dos_path, SiteFile& page, LineHook&& line) {
  std::unique_ptr<DosFile> file;
  int error = 0;
  if (!OpenInput(dos_path, &file, &error)) return false;
  DisplayRenderer renderer(RenderMode::kHtml);
  std::string rendered, out;
  out = html::FileStart(dos_path);
  std::string_view text;
  while ((error = file->ReadLineView(&text)) == 0) {
    rendered.clear();
    renderer.FeedLine(std::string(text) + "\r\n", &rendered);
    line(text, rendered, &out);
    if (out.size() > 65536) {
      page.Write(out);
      out.clear();
    }
  }
  if (error != dos::kInputPastEnd) ReportRead(dos_path, error);
  renderer.Finish(&out);
  out += html::kFileEnd;
  page.Write(out);
  return true;
}

void SiteBuilder::StartJson(const std::string& made) {
  json_ = std::make_unique<SiteFile>(*folder_, std::string(kFilesJson));
  std::string head = "{\"board\":";
  AppendJsonUtf8(BoardTitle(), &head);
  head += ",\"generated\":\"";
  json_offset_of_time_ = static_cast<long long>(head.size());
  head += made.substr(0, kTimeWidth);
  head += "\",\"files\":[";
  json_->Write(head);
}

void SiteBuilder::FinishJson() { json_->Write(entries_ > 0 ? "\n]}\n" : "]}\n"); }

void SiteBuilder::WriteDirectory(const Conference& conference, const Directory& directory) {
  const std::string where = "Conference " + std::to_string(conference.number) + ", directory " +
                            std::to_string(directory.record.number);
  const std::string title =
      Utf8(conference.name) + " \xE2\x80\x93 " + Utf8(directory.record.description);
  int part = 1;
  int on_page = 0;
  std::string page_name = DirectoryPage(conference.number, directory.key, part);
  auto page = std::make_unique<SiteFile>(*folder_, page_name);
  auto navigation = [&](int this_part, bool next) {
    std::string nav = "<nav class=\"site\"><a href=\"../index.html\">";
    AppendPlainText(BoardTitle(), &nav);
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
    std::string head = PageHead(title);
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
  if (!header.empty() && files_.FileExists(header)) {
    RenderFile(header, *page, [](std::string_view, const std::string& rendered, std::string* out) {
      *out += rendered;
    });
  } else if (!header.empty()) {
    std::string host;
    if (files_.ToHost(header, &host) == 0) state_.AddInput(host);  // it may come later
  }

  std::unique_ptr<DosFile> dir;
  int error = 0;
  if (!OpenInput(directory.record.dir_file, &dir, &error)) {
    // A DIR file that is not there is a directory shown as missing, as in
    // the generator's menu; any other failure is an error of the run.
    if (error == dos::kFileNotFound || error == dos::kPathNotFound) {
      files_.ReportWarning(error, "its directory's page says it is missing");
    } else {
      ReportRead(directory.record.dir_file, error);
    }
    std::string note = "<p class=\"site\">The DIR file ";
    AppendBoardText(directory.record.dir_file, &note);
    note += error == dos::kFileNotFound || error == dos::kPathNotFound
                ? " is missing.</p>\n"
                : " could not be read.</p>\n";
    page->Write(note);
    page->Write(navigation(part, false));
    page->Write(html::kPageEnd);
    Finished(*page);
    return;
  }
  EntryLines kinds;
  auto renderer = std::make_unique<DisplayRenderer>(RenderMode::kHtml);
  std::string out = html::FileStart(directory.record.dir_file);
  std::string rendered, json;
  std::set<std::string> anchors;  // of this page: a name listed twice gets "~2" ...
  bool json_open = false;
  auto close_json = [&] {
    if (json_open) json_->Write("]}");
    json_open = false;
  };
  auto flush = [&] {
    page->Write(out);
    out.clear();
  };
  std::string_view line;
  while ((error = dir->ReadLineView(&line)) == 0) {
    const LineKind kind = kinds.Take(line);
    if (kind == LineKind::kEntry && on_page == kEntriesPerPage) {
      // The page is full: it ends with a link to the next one.
      renderer->Finish(&out);
      out += html::kFileEnd;
      out += navigation(part, true);
      out += html::kPageEnd;
      flush();
      Finished(*page);
      page_name = DirectoryPage(conference.number, directory.key, ++part);
      page = std::make_unique<SiteFile>(*folder_, page_name);
      start_page(*page, part);
      renderer = std::make_unique<DisplayRenderer>(RenderMode::kHtml);
      out = html::FileStart(directory.record.dir_file);
      anchors.clear();
      on_page = 0;
    }
    rendered.clear();
    renderer->FeedLine(std::string(line) + "\r\n", &rendered);
    if (kind == LineKind::kEntry) {
      ++on_page;
      close_json();
      const EntryFields fields = ReadEntryFields(line);
      std::string anchor = EntryAnchor(fields.name);
      for (int copy = 2; !anchors.insert(anchor).second; ++copy) {
        anchor = EntryAnchor(fields.name) + "~" + std::to_string(copy);
      }
      AppendAroundLine(rendered, "<a id=\"" + anchor + "\"></a>", "", &out);
      const std::string link = page_name + "#" + anchor;
      json = entries_ == 0 ? "\n" : ",\n";
      json += "{\"conference\":" + std::to_string(conference.number) +
              ",\"directory\":" + std::to_string(directory.record.number) + ",\"name\":";
      AppendJsonString(fields.name, &json);
      json += ",\"size\":" + std::to_string(fields.size) + ",\"date\":";
      json += fields.date ? "\"" + IsoDateText(*fields.date) + "\"" : std::string("null");
      json += ",\"page\":\"" + link + "\",\"description\":[";
      AppendJsonString(WithoutColourCodes(fields.description), &json);
      json_->Write(json);
      json_open = true;
      ++entries_;
      if (new_files_->Keeps(fields.date)) {
        new_files_->StartRow(fields.date, link, fields.name, fields.size,
                             WithoutColourCodes(fields.description), where);
      } else {
        new_files_->EndRow();
      }
    } else if (kind == LineKind::kContinuation) {
      out += rendered;
      const std::string text = WithoutColourCodes(ContinuationText(line));
      json.clear();
      json += ',';
      AppendJsonString(text, &json);
      json_->Write(json);
      new_files_->AddLine(text);
    } else {
      out += rendered;
      close_json();
      new_files_->EndRow();
    }
    if (out.size() > 65536) flush();
  }
  close_json();
  new_files_->EndRow();
  if (error != dos::kInputPastEnd) ReportRead(directory.record.dir_file, error);
  renderer->Finish(&out);
  out += html::kFileEnd;
  out += navigation(part, false);
  out += html::kPageEnd;
  flush();
  Finished(*page);
}

void SiteBuilder::WriteConferencePage(const Conference& conference) {
  SiteFile page(*folder_, ConferencePage(conference.number));
  std::string head = PageHead(Utf8(conference.name));
  head += "<nav class=\"site\"><a href=\"index.html\">";
  AppendPlainText(BoardTitle(), &head);
  head += "</a> \xE2\x80\xBA <a href=\"new.html\">new files</a></nav>\n<div class=\"site\"><h1>";
  AppendBoardText(conference.name, &head);
  head += "</h1></div>\n";
  page.Write(head);
  // The menu as callers see it; each directory line links to its page.
  // The menu shows a directory by its number, so the first record of a
  // number is the one its line names.
  std::map<int, std::string> page_of_number;
  for (const Directory& directory : conference.directories) {
    page_of_number.emplace(directory.record.number,
                           DirectoryPage(conference.number, directory.key, 1));
  }
  if (!conference.menu_path.empty() && files_.FileExists(conference.menu_path)) {
    RenderFile(conference.menu_path, page,
               [&](std::string_view text, const std::string& rendered, std::string* out) {
                 // A directory line: blanks, the number, ". " (MenuText).
                 const std::string plain = WithoutColourCodes(text);
                 std::size_t at = plain.find_first_not_of(' ');
                 std::size_t end = plain.find_first_not_of("0123456789", at);
                 int number = 0;
                 if (at != std::string::npos && end != std::string::npos && end > at &&
                     end - at <= 4 && plain.compare(end, 2, ". ") == 0) {
                   number = std::stoi(plain.substr(at, end - at));
                 }
                 const auto found = number > 0 ? page_of_number.find(number) : page_of_number.end();
                 if (found == page_of_number.end()) {
                   *out += rendered;
                 } else {
                   AppendAroundLine(rendered, "<a class=\"line\" href=\"" + found->second + "\">",
                                    "</a>", out);
                 }
               });
  } else if (!conference.menu_path.empty()) {
    std::string host;
    if (files_.ToHost(conference.menu_path, &host) == 0) state_.AddInput(host);
  }
  std::string list =
      "<div class=\"site\"><h2>Directories</h2><table><thead><tr>"
      "<th>Directory</th><th class=\"n\">Files</th><th class=\"n\">Bytes</th>"
      "</tr></thead><tbody>\n";
  for (const Directory& directory : conference.directories) {
    list += "<tr><td>" +
            Link(DirectoryPage(conference.number, directory.key, 1),
                 std::to_string(directory.record.number) + ". " + directory.record.description) +
            "</td><td class=\"n\">" + Grouped(directory.record.files) + "</td><td class=\"n\">" +
            Grouped(directory.record.bytes) + "</td></tr>\n";
  }
  list += "</tbody></table></div>\n";
  list += html::kPageEnd;
  page.Write(list);
  Finished(page);
}

std::unique_ptr<SiteFile> SiteBuilder::MakeIndex(const std::string& made) {
  auto page = std::make_unique<SiteFile>(*folder_, std::string(kIndexPage));
  const std::string title = BoardTitle();
  std::string text = PageHead(title) + "<div class=\"site\"><h1>";
  AppendPlainText(title, &text);
  text += "</h1>\n<p><a href=\"new.html\">New files of the last " +
          std::to_string(options_.new_days) + " days</a> \xC2\xB7 " +
          "<a href=\"files.json\">all files as JSON</a></p>\n";
  text +=
      "<table><thead><tr><th class=\"n\">No.</th><th>Conference</th>"
      "<th class=\"n\">Directories</th><th class=\"n\">Files</th><th class=\"n\">Bytes</th>"
      "</tr></thead><tbody>\n";
  for (const Conference& conference : conferences_) {
    text += "<tr><td class=\"n\">" + std::to_string(conference.number) + "</td><td>" +
            Link(ConferencePage(conference.number), conference.name) + "</td><td class=\"n\">" +
            std::to_string(conference.directories.size()) + "</td><td class=\"n\">" +
            Grouped(conference.files) + "</td><td class=\"n\">" + Grouped(conference.bytes) +
            "</td></tr>\n";
  }
  text +=
      "</tbody></table>\n<p>Made <time datetime=\"" + made + "\">" + made + "</time></p></div>\n";
  text += html::kPageEnd;
  page->Write(text);
  return page;
}

int SiteBuilder::Run() {
  std::vector<std::string> configs;
  if (!FindConfigs(&configs)) return 1;
  folder_ = std::make_unique<SiteFolder>(options_.out, err_);
  if (!folder_->ok()) {
    err_ << "kvsite: " << folder_->error() << "\n";
    return 1;
  }
  const std::string options_text = OptionsText(configs);
  SiteState old_state;
  std::string old_text;
  const bool had_state =
      folder_->ReadSmallFile(std::string(kStateFile), &old_text) && old_state.Read(old_text);
  if (had_state && old_state.StillHolds(options_text, folder_->fd())) {
    out_ << "kvsite: " << options_.out << ": nothing changed since the site was made ("
         << old_state.made() << ")\n";
    return 0;
  }
  folder_->RemoveLeftovers();
  if (!files_.drive_config().empty()) state_.AddInput(files_.drive_config());
  ReadConferences(configs);
  // The time the site was made stays the last run's while nothing in it
  // changes; every page is first made with it and compared.
  std::string old_made = had_state ? old_state.made() : "";
  if (old_made.empty()) {
    // Without the record of the last run (removed, or a run that failed),
    // the time files.json gives: a site whose pages all stay keeps it.
    std::string json;
    if (folder_->ReadSmallFile(std::string(kFilesJson), &json, 65536)) {
      const std::size_t at = json.find("\"generated\":\"");
      if (at != std::string::npos) old_made = json.substr(at + 13, kTimeWidth);
    }
  }
  std::string made = old_made.size() == kTimeWidth ? old_made : clock_.now;

  StartJson(made);
  const CalendarDate cutoff = DateOfDayNumber(DayNumber(clock_.today) - options_.new_days);
  new_files_ = std::make_unique<NewFilesSpool>(*folder_, cutoff);
  for (const Conference& conference : conferences_) {
    if (!conference.directories.empty() &&
        !folder_->MakeFolder(ConferenceFolder(conference.number))) {
      status_ = 1;
      continue;
    }
    for (const Directory& directory : conference.directories) WriteDirectory(conference, directory);
    WriteConferencePage(conference);
  }
  FinishJson();
  {
    std::string head = PageHead(BoardTitle() + " \xE2\x80\x93 new files");
    head += "<div class=\"site\"><nav><a href=\"index.html\">";
    AppendPlainText(BoardTitle(), &head);
    head += "</a></nav><h1>New files since " + IsoDateText(cutoff) + "</h1>\n";
    new_files_->WritePage(head, std::string("</div>\n") + std::string(html::kPageEnd));
  }
  folder_->Claim(std::string(kFilesJson));
  folder_->Claim(std::string(kIndexPage));
  if (folder_->RemoveStale() > 0) changed_ = true;
  // Made with the old time, files.json and the index stay as they are when
  // nothing else changed and neither of them does; otherwise both get the
  // time of this run.
  std::unique_ptr<SiteFile> index = MakeIndex(made);
  if (made != clock_.now && (changed_ || !json_->SameAsOld() || !index->SameAsOld())) {
    made = clock_.now;
    json_->Patch(json_offset_of_time_, made.substr(0, kTimeWidth));
    index = MakeIndex(made);
  }
  Finished(*json_);
  Finished(*index);
  if (folder_->errors() > 0) status_ = 1;

  for (const std::string& line : files_.diagnostics()) err_ << "kvsite: " << line << "\n";
  out_ << "kvsite: " << conferences_.size() << " conferences, " << entries_ << " entries ("
       << new_files_->rows() << " new); " << folder_->written() << " files written, "
       << folder_->unchanged() << " unchanged\n";
  state_.SetOptions(options_text);
  state_.SetMade(made);
  for (const std::string& name : folder_->produced()) {
    if (name != kStateFile) state_.AddOutput(folder_->fd(), name);
  }
  if (status_ == 0) {
    SiteFile state(*folder_, std::string(kStateFile));
    state.Write(state_.Text());
    state.Finish();
  } else {
    // A run that could not read or write everything leaves no state, so
    // the next run makes the site again.
    unlinkat(folder_->fd(), std::string(kStateFile).c_str(), 0);
  }
  return status_;
}

int BuildSite(DosFiles& files, const SiteOptions& options, const SiteClock& clock,
              std::ostream& out, std::ostream& err) {
  if (!options.error.empty()) {
    err << "kvsite: " << options.error << "\n";
    return 2;
  }
  return SiteBuilder(files, options, clock, out, err).Run();
}

}  // namespace kalvo::site
