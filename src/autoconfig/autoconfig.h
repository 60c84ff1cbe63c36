// kvconfig: asks which conferences to configure, the board name, where
// PCBoard's CNAMES file is and where the DIR header files go; then writes a
// conference configuration file for every chosen conference from the
// board's own files, and offers a HEADS.BAT that runs kalvo30 on each.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "autoconfig/cnames_file.h"
#include "autoconfig/run_record.h"
#include "platform/platform.h"

namespace kalvo {

/// Runs kvconfig from its first dialog to the end of the run; returns the
/// exit status: 0 after a normal end (a declined review included), 1 when
/// a file error was shown or, with the answers from a pipe, an answer was
/// refused. `record` (when given) is kept up to date as the run goes, so
/// it holds what was done even when the run is cut short.
int RunKvconfig(Platform& platform, RunRecord* record = nullptr);

class AutoConfig {
 public:
  AutoConfig(Platform& platform, RunRecord& record);
  AutoConfig(const AutoConfig&) = delete;
  AutoConfig& operator=(const AutoConfig&) = delete;
  ~AutoConfig();

  /// The whole run; returns the exit status.
  int Run();

 private:
  /// Thrown by EndOfRun and caught by Run.
  struct ProgramExit {};
  /// What the writing of one configuration file came to.
  enum class Written { kWhole, kWholeStop, kStop };

  // Driver and dialogs.
  void DrawTitleBox();
  void AskConferences();
  void AskBbsName();
  void AskCnamesLocation();
  void AskHeaderPath();
  /// True when the review is confirmed.
  bool Review();
  [[noreturn]] void EndOfRun();

  // The configuration run.
  void DrawProgressTable();
  /// False when the run stops.
  bool ConfigureConference(const ConferenceRecord& record);
  /// Prints the start of a selected conference's row; the cursor is then
  /// at the file name column.
  void PrintConferenceColumns(const ConferenceRecord& record);
  /// Asks whether an existing configuration file may be replaced.
  bool MayOverwrite(const std::string& config_name);
  /// Writes the file under a temporary name and puts it in its place.
  Written WriteConfigFile(const ConferenceRecord& record, const std::string& config_name);
  /// The lines of the directory list file; false when the run stops.
  Written WriteDirectoryLines(const ConferenceRecord& record, DosFile& out);
  void ShowTotals();
  /// A message on row 23 below the table; the table's cursor stays.
  void ShowRowError(std::string_view first, std::string_view at_55 = {});

  // HEADS.BAT.
  void OfferBatchFile();
  void MakeBatchFile();
  void ExplainOptions();
  /// The option screen until an answer is accepted.
  std::string AskOptionLetters(bool* prompt);
  /// Lists the configuration files into CFG.LST; a DOS error number.
  int ListConfigFiles();
  /// Fills `names` from the listing; a DOS error number.
  int ListedConfigNames(std::vector<std::string>* names);
  std::string PromptOptions(const std::string& name);
  int WriteBatchFile(const std::vector<std::string>& lines);
  void ClosingScreen(std::string_view failure);

  /// The one handler of every failed file operation: records the error in
  /// the error flag and number; true when `error` is not 0.
  bool Failed(int error);
  void ClearError();
  /// A pause to read a message, ended early by a key, which is discarded.
  void Pause(double seconds);
  /// An answer the dialog refuses, after the screen has said so: kept for
  /// standard error. With the answers from a pipe the run stops here
  /// (status 1): the answers after it were meant for other questions.
  /// `taken` is what an empty answer stood for.
  void Refused(std::string_view field, std::string_view answer, const std::string& reason,
               std::string_view taken = {});
  /// What became of a chosen conference, for the record.
  void Note(const ConferenceRecord& record, const std::string& config_name, FileOutcome outcome,
            std::string_view what);

  /// Prints from `col` of the cursor's row, writing blanks over the
  /// columns skipped.
  void PrintFrom(int col, std::string_view text);

  Platform& platform_;
  Console& console_;
  DosFiles& files_;
  RunRecord& record_;

  // The answers of the dialogs.
  std::string selection_;
  std::string bbs_name_;
  std::string cnames_path_;
  std::string header_path_;

  std::unique_ptr<CnamesFile> cnames_;
  DirList dir_list_;
  int conferences_read_ = 0;
  int created_count_ = 0;
  /// Why the configuration file being written lacks its directories or
  /// was not created ("error 53 on C:\PCB\DIR.LST"), for the record.
  std::string write_problem_;

  bool error_flag_ = false;
  int error_number_ = 0;
  int exit_status_ = 0;
};

}  // namespace kalvo
