// One run of kvsite: reads the conferences, streams each DIR file once into
// its pages, its files.json entries and its rows of new.html, then writes
// the index and the conference pages, and removes the pages of directories
// that are gone.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/render.h"
#include "platform/dos/dos_files.h"
#include "site/board_config.h"
#include "site/directory_job.h"
#include "site/new_files_spool.h"
#include "site/site_output.h"
#include "site/site_run.h"
#include "site/site_state.h"

namespace kalvo::site {

class SiteBuilder {
 public:
  SiteBuilder(DosFiles& files, const SiteOptions& options, const SiteClock& clock,
              std::ostream& out, std::ostream& err);
  int Run();

 private:
  /// The configuration files of the run, in conference order.
  bool FindConfigs(std::vector<std::string>* configs);
  /// Reads the conferences; those that cannot be read are reported.
  void ReadConferences(const std::vector<std::string>& configs);
  std::string OptionsText(const std::vector<std::string>& configs) const;
  /// A file that could not be read: explained at the end, status 1.
  void ReportRead(int error);

  /// Every directory's pages, on worker threads, and every conference's.
  void MakePages(CalendarDate cutoff);
  /// Takes a directory's part of files.json and new.html, its inputs and
  /// its errors.
  void Absorb(DirectoryJob& job);
  void WriteConferencePage(const Conference& conference);
  /// The index page, made and not yet finished.
  std::unique_ptr<SiteFile> MakeIndex(const std::string& made);
  /// The title of the board: --title, else line 1 of the first conference.
  std::string BoardTitle() const;
  void StartJson(const std::string& made);
  void FinishJson();
  void Finished(SiteFile& file);

  DosFiles& files_;
  const SiteOptions& options_;
  const SiteClock& clock_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<SiteFolder> folder_;
  std::vector<Conference> conferences_;
  SiteState state_;
  std::unique_ptr<SiteFile> json_;
  long long json_offset_of_time_ = 0;
  long long entries_ = 0;
  std::unique_ptr<NewFilesSpool> new_files_;
  std::vector<std::string> diagnostics_;  ///< of the workers, in board order
  bool changed_ = false;                  ///< a page was written or removed
  int status_ = 0;
};

}  // namespace kalvo::site
