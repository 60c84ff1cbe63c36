/*
 * Runs the whole making of the site on one thread, with workers for the directories. Run finds the
 * configurations, stops early if the saved state still holds, reads the conferences, and opens
 * files.json and the spool of new entries before MakePages starts the workers. Each worker fills a
 * DirectoryJob of its own; Absorb, called by the run alone and in board order, moves the results
 * into the shared members, so those need no lock. The index and files.json are finished last,
 * because the time they show depends on whether anything else changed. The state is saved only
 * when status_ is still 0.
 */
#include "site/site_builder.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "common/board_file_names.h"
#include "common/html_page.h"
#include "platform/dos/dos_error.h"
#include "platform/program_help.h"
#include "platform/screen/cp437.h"
#include "site/dir_entries.h"
#include "site/render_file.h"
#include "site/site_names.h"
#include "site/site_pages.h"

namespace kalvo::site {

namespace {

/// The width of the time in files.json ("2027-01-02T06:51:12Z"): fixed,
/// so the time can be put in at the end without moving what follows.
constexpr std::size_t kTimeWidth = 20;

}  // namespace

// The options, the clock and the streams are held by reference, so they must outlive Run.
SiteBuilder::SiteBuilder(DosFiles& files, const SiteOptions& options, const SiteClock& clock,
                         std::ostream& out, std::ostream& err)
    : files_(files), options_(options), clock_(clock), out_(out), err_(err) {}

void SiteBuilder::ReportRead(int error) {
  files_.ReportFailure(error);
  status_ = 1;
}

bool SiteBuilder::FindConfigs(std::vector<std::string>* configs) {
  // Names from the command line are taken in the order given; sorting by conference number is left
  // to ReadConferences.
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
    ReportRead(error);
    return false;
  }
  for (const DirEntry& entry : found) configs->push_back(entry.name);
  return true;
}

void SiteBuilder::ReadConferences(const std::vector<std::string>& configs) {
  // One flag for each number from 0 to 9999, the range of the four digits in CONFnnnn.CFG.
  // Negative numbers are turned away before the flags are used as an array.
  std::vector<bool> taken(10000, false);
  for (const std::string& config : configs) {
    Conference conference;
    std::string host;
    if (files_.ToHost(config, &host) == 0) state_.AddInput(host);
    if (const int error = ReadConference(files_, config, &conference)) {
      ReportRead(error);
      continue;
    }
    if (conference.number < 0) {
      err_ << "kvsite: " << config << ": not a conference configuration file name (CONFnnnn.CFG)\n";
      status_ = 1;
      continue;
    }
    // The first file read for a number wins. Page and folder names are made from the number alone,
    // so a second conference with it would write over the first one's pages.
    if (taken[conference.number]) {
      err_ << "kvsite: " << config << ": conference " << conference.number
           << " was read already from another file; this one is left out\n";
      status_ = 1;
      continue;
    }
    taken[conference.number] = true;
    conferences_.push_back(std::move(conference));
  }
  // Sorted once and left alone afterwards: MakePages keeps pointers to these elements, and
  // BoardTitle takes the name of the first.
  std::stable_sort(conferences_.begin(), conferences_.end(),
                   [](const Conference& a, const Conference& b) { return a.number < b.number; });
}

// Gathers what shapes the site besides the input files, for comparison with the last run's text.
// The cutoff date is part of it: with 7 days, a run on 2027-01-09 holds 2027-01-02 and a run the
// next day 2027-01-03, so the site is made again although no file changed.
std::string SiteBuilder::OptionsText(const std::vector<std::string>& configs) const {
  std::string text = std::string(VersionText("kvsite"));
  text.pop_back();
  text += "|" + options_.title + "|" + std::to_string(options_.new_days) + "|" +
          IsoDateText(DateOfDayNumber(DayNumber(clock_.today) - options_.new_days)) + "|" +
          files_.host_cwd();
  for (const std::string& config : configs) text += "|" + config;
  // Line ends and tabs become blanks, so that a title holding them still gives one line without
  // tabs.
  for (char& c : text) {
    if (c == '\n' || c == '\t') c = ' ';
  }
  return text;
}

std::string SiteBuilder::BoardTitle() const {
  if (!options_.title.empty()) return html::ReadableText(options_.title);
  // Needs ReadConferences to have run; the front element is then the conference with the lowest
  // number.
  if (!conferences_.empty()) return cp437::ToUtf8(conferences_.front().name);
  return "Files";
}

void SiteBuilder::Finished(SiteFile& file) {
  if (file.Finish() == SiteFile::Outcome::kWritten) changed_ = true;
}

void SiteBuilder::StartJson(const std::string& made) {
  json_ = std::make_unique<SiteFile>(*folder_, std::string(kFilesJson));
  std::string head = "{\"board\":";
  AppendJsonUtf8(BoardTitle(), &head);
  head += ",\"generated\":\"";
  // The offset is taken just before the time is appended, so it points at the first of the 20
  // characters that Run may later patch.
  json_offset_of_time_ = static_cast<long long>(head.size());
  head += made.substr(0, kTimeWidth);
  head += "\",\"files\":[";
  json_->Write(head);
}

// With no entries the array closes directly behind its bracket, as "[]"; otherwise the closing
// bracket gets a line of its own.
void SiteBuilder::FinishJson() { json_->Write(entries_ > 0 ? "\n]}\n" : "]}\n"); }

void SiteBuilder::WriteConferencePage(const Conference& conference) {
  SiteFile page(*folder_, ConferencePage(conference.number));
  std::string head = SitePageStart(cp437::ToUtf8(conference.name));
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
  if (!conference.menu_path.empty()) {
    std::string host;
    // The menu counts as an input whether or not the file exists; only one that exists is
    // rendered.
    if (files_.ToHost(conference.menu_path, &host) == 0) state_.AddInput(host);
  }
  if (!conference.menu_path.empty() && files_.FileExists(conference.menu_path)) {
    const int error = RenderFileInto(
        files_, conference.menu_path, page,
        [&](std::string_view text, const std::string& rendered, std::string* out) {
          // A directory line: blanks, the number, ". " (MenuText).
          const std::string plain = WithoutColourCodes(text);
          // For "  12. Games" at is 2, end is 4 and the number is 12. On a blank line at is npos
          // and the second search gives npos too, so the test below fails before compare or substr
          // could be given a bad position.
          std::size_t at = plain.find_first_not_of(' ');
          std::size_t end = plain.find_first_not_of("0123456789", at);
          int number = 0;
          // At most four digits are accepted, so stoi gets no more than 9999 and cannot overflow.
          // Four digits are also the most that DirectoryKey takes for a "dir" name.
          if (at != std::string::npos && end != std::string::npos && end > at && end - at <= 4 &&
              plain.compare(end, 2, ". ") == 0) {
            number = std::stoi(plain.substr(at, end - at));
          }
          const auto found = number > 0 ? page_of_number.find(number) : page_of_number.end();
          if (found == page_of_number.end()) {
            *out += rendered;
          } else {
            AppendAroundLine(rendered, "<a class=\"line\" href=\"" + found->second + "\">", "</a>",
                             out);
          }
        });
    // A read error does not end the page: the lines rendered so far stay, and the table of
    // directories still follows.
    if (error != 0) ReportRead(error);
  }
  std::string list =
      "<div class=\"site\"><h2>Directories</h2><table><thead><tr>"
      "<th>Directory</th><th class=\"n\">Files</th><th class=\"n\">Bytes</th>"
      "</tr></thead><tbody>\n";
  // This table has a row for every directory record, also for those sharing a number, which the
  // menu above can link only once.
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

// Run may call this twice, the second time with a new time, so the page is handed back unfinished
// and the caller decides which one is put in place.
std::unique_ptr<SiteFile> SiteBuilder::MakeIndex(const std::string& made) {
  auto page = std::make_unique<SiteFile>(*folder_, std::string(kIndexPage));
  const std::string title = BoardTitle();
  std::string text = SitePageStart(title) + "<div class=\"site\"><h1>";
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

// Counts the processors this process may run on, not those of the machine, so a run bound to two
// of them gets two threads. If the mask cannot be read, one thread is used; the upper limit is 8.
int SiteThreads() {
  cpu_set_t cores;
  const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
  return std::clamp(count, 1, 8);
}

// Runs on the thread of Run only, one directory after another, and is the one place where a
// worker's results reach the shared members.
void SiteBuilder::Absorb(DirectoryJob& job) {
  bool first_block = true;
  // The test is on entries_, not on the directory's position: if the first directories are empty,
  // the comma is dropped from the first one that has entries.
  job.json.ReadBack([&](std::string_view block) {
    // The first object of files.json has no comma before it.
    if (first_block && entries_ == 0 && block.starts_with(',')) block.remove_prefix(1);
    first_block = false;
    json_->Write(block);
  });
  // Added only after the copy, because the comma test above needs the count from before this
  // directory.
  entries_ += job.entries;
  new_files_->Absorb(job.new_rows);
  for (const std::string& input : job.inputs) state_.AddInputLine(input);
  for (std::string& line : job.diagnostics) diagnostics_.push_back(std::move(line));
  if (job.failed) status_ = 1;
}

// Workers claim slots in order through next, and this thread takes them in the same order through
// taken. Both counters and the done flags are touched only under the mutex, and one condition
// variable announces changes in either direction.
void SiteBuilder::MakePages(CalendarDate cutoff) {
  // Every directory of the board, in order; workers make their pages side
  // by side, and the run takes each one's part of files.json and new.html
  // in this order. A worker runs at most a few directories ahead of the
  // run, so few spool files are open at once.
  struct Slot {
    const Conference* conference;
    const Directory* directory;
    std::unique_ptr<DirectoryJob> job;
    bool done = false;
  };
  std::vector<Slot> slots;
  std::vector<bool> folder_ok;
  // The folders are made here, before a worker starts. If one cannot be made, its directories get
  // no slots, but the conference still gets its page from the last loop.
  for (const Conference& conference : conferences_) {
    const bool ok =
        conference.directories.empty() || folder_->MakeFolder(ConferenceFolder(conference.number));
    if (!ok) status_ = 1;
    for (const Directory& directory : conference.directories) {
      if (ok) slots.push_back({&conference, &directory, nullptr});
    }
  }
  // With no slots there is still one thread, which finds nothing to claim and returns at once.
  const int threads = std::min<int>(SiteThreads(), std::max<std::size_t>(slots.size(), 1));
  const std::size_t window = 4 * static_cast<std::size_t>(threads);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, taken = 0;
  const std::string title = BoardTitle();
  // DosFiles is passed by value, so each worker uses an object of its own. The other names are
  // captured by reference and must live until the threads are joined.
  auto work = [&](DosFiles files) {
    for (;;) {
      std::size_t mine;
      {
        std::unique_lock lock(mutex);
        // With 2 threads the window is 8: while nothing is taken, slots 0 to 7 may start, and slot
        // 8 waits until slot 0 has been taken. The first condition lets waiting workers leave when
        // no slots remain.
        changed.wait(lock, [&] { return next >= slots.size() || next < taken + window; });
        if (next >= slots.size()) return;
        mine = next++;
        slots[mine].job = std::make_unique<DirectoryJob>(*folder_, *slots[mine].conference,
                                                         *slots[mine].directory, cutoff);
      }
      // The long work runs without the lock. From the claim until done is set the slot belongs to
      // this worker, and the vector no longer grows, so its elements stay where they are.
      RunDirectoryJob(files, *folder_, title, *slots[mine].job);
      {
        std::lock_guard lock(mutex);
        slots[mine].done = true;
      }
      // Workers and the run wait on the same variable, so all are woken; waking just one might
      // reach a thread whose condition is still false.
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back(work, files_);
  // A conference's page is written once its last directory is taken.
  std::set<const Conference*> written;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    {
      std::unique_lock lock(mutex);
      // Waits for this very slot, even if later ones are finished already; that keeps files.json
      // and new.html in board order.
      changed.wait(lock, [&] { return slots[i].done; });
    }
    Absorb(*slots[i].job);
    // The job is freed before taken moves on, so its spools are gone before another worker may
    // start a directory in its place.
    slots[i].job.reset();
    {
      std::lock_guard lock(mutex);
      taken = i + 1;
    }
    changed.notify_all();
    // The slots of one conference lie next to each other, so a different conference in the next
    // slot means this one is complete.
    if (i + 1 == slots.size() || slots[i + 1].conference != slots[i].conference) {
      WriteConferencePage(*slots[i].conference);
      written.insert(slots[i].conference);
    }
  }
  for (std::thread& worker : workers) worker.join();
  // Left over are conferences without directories and those whose folder could not be made.
  for (const Conference& conference : conferences_) {
    if (!written.contains(&conference)) WriteConferencePage(conference);
  }
}

int SiteBuilder::Run() {
  std::vector<std::string> configs;
  if (!FindConfigs(&configs)) return 1;
  folder_ = std::make_unique<SiteFolder>(options_.out, err_);
  if (!folder_->ok()) {
    err_ << "kvsite: " << folder_->error() << "\n";
    return 1;
  }
  // A run cut short leaves its temporary files: they go first, also when
  // nothing else is to be done.
  folder_->RemoveLeftovers();
  const std::string options_text = OptionsText(configs);
  SiteState old_state;
  std::string old_text;
  const bool had_state =
      folder_->ReadSmallFile(std::string(kStateFile), &old_text) && old_state.Read(old_text);
  // The early way out comes before any conference is read, and it leaves the saved state as it is.
  if (had_state && old_state.StillHolds(options_text, folder_->fd())) {
    out_ << "kvsite: " << options_.out << ": nothing changed since the site was made ("
         << old_state.made() << ")\n";
    return 0;
  }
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
      // 13 is the length of the text searched for, from its first quote to the one that opens the
      // time.
      const std::size_t at = json.find("\"generated\":\"");
      if (at != std::string::npos) old_made = json.substr(at + 13, kTimeWidth);
    }
  }
  // The width must be exact because the time is later overwritten in place. The character check
  // keeps quotes and markup from a damaged file out of the JSON and the index.
  const bool readable = old_made.size() == kTimeWidth &&
                        old_made.find_first_not_of("0123456789-:TZ") == std::string::npos;
  std::string made = readable ? old_made : clock_.now;

  StartJson(made);
  const CalendarDate cutoff = DateOfDayNumber(DayNumber(clock_.today) - options_.new_days);
  // MakePages needs both this spool and the opened files.json, as Absorb writes to them from the
  // first directory on.
  new_files_ = std::make_unique<NewFilesSpool>(*folder_, cutoff);
  MakePages(cutoff);
  FinishJson();
  {
    std::string head = SitePageStart(BoardTitle() + " \xE2\x80\x93 new files");
    head += "<div class=\"site\"><nav><a href=\"index.html\">";
    AppendPlainText(BoardTitle(), &head);
    head += "</a></nav><h1>New files since " + IsoDateText(cutoff) + "</h1>\n";
    new_files_->WritePage(head, std::string("</div>\n") + std::string(html::kPageEnd));
  }
  // These two are not finished yet, so they are claimed by name before RemoveStale looks for files
  // that no longer belong. The removal itself must come before the choice of the time, since it
  // may set changed_.
  folder_->Claim(std::string(kFilesJson));
  folder_->Claim(std::string(kIndexPage));
  if (folder_->RemoveStale() > 0) changed_ = true;
  // Made with the old time, files.json and the index stay as they are when
  // nothing else changed and neither of them does; otherwise both get the
  // time of this run.
  std::unique_ptr<SiteFile> index = MakeIndex(made);
  // If made is this run's time already, there is nothing to replace. Otherwise a single difference
  // is enough to bring both files to the new time, so they agree on it.
  if (made != clock_.now && (changed_ || !json_->SameAsOld() || !index->SameAsOld())) {
    made = clock_.now;
    json_->Patch(json_offset_of_time_, made.substr(0, kTimeWidth));
    index = MakeIndex(made);
  }
  // Finished only after the patch, so the comparison with the old file sees the final contents.
  Finished(*json_);
  Finished(*index);
  if (folder_->errors() > 0) status_ = 1;

  for (const std::string& line : files_.diagnostics()) err_ << "kvsite: " << line << "\n";
  for (const std::string& line : diagnostics_) err_ << "kvsite: " << line << "\n";
  out_ << "kvsite: " << conferences_.size() << " conferences, " << entries_ << " entries ("
       << new_files_->rows() << " new); " << folder_->written() << " files written, "
       << folder_->unchanged() << " unchanged\n";
  state_.SetOptions(options_text);
  state_.SetMade(made);
  // Outputs are recorded after the pages are finished, so that the state describes the files now
  // in the folder. The state file cannot describe itself and is passed over.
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
  // main has refused such options by now; the check covers a caller that comes here directly.
  if (!options.error.empty()) {
    err << "kvsite: " << options.error << "\n";
    return 2;
  }
  return SiteBuilder(files, options, clock, out, err).Run();
}

}  // namespace kalvo::site
