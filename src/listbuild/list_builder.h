// klvlist: joins PCBoard DIR files, their header files and extra text files
// into one list file for callers to download, as a configuration file
// named on the command line describes, and reports each step on the
// screen, line after line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listbuild/list_options.h"
#include "listbuild/list_settings.h"
#include "listbuild/list_writer.h"
#include "platform/platform.h"

namespace kalvo {

class ListBuilder {
 public:
  /// Exit status of a run that ended normally, of one that was aborted, and
  /// of one that ended after an error message (a file bypassed, or not read
  /// or written whole): 1, as every program of the suite ends after an
  /// error message.
  static constexpr int kExitOk = 0;
  static constexpr int kExitAborted = 1;
  static constexpr int kExitFileErrors = 1;

  /// How many DIR lines pass between two updates of the count on the
  /// screen; the final count is always shown.
  static constexpr long long kCountEvery = 1024;
  /// The bytes each read of an input file asks for. 64 KB measured
  /// faster than 128 KB on tmpfs (the kernel's copy into a larger buffer
  /// falls out of the cache) and the same on ext4; the list is still
  /// written in 128 KB blocks.
  static constexpr std::size_t kReadBlockBytes = 64 * 1024;
  /// The smallest first part of a long line (DosFiles::kMaxLineBytes) for
  /// which AddDirLines takes the DIR lines: it looks at column 32 of a
  /// whole line, so that column must be in the part the filters see.
  static constexpr std::size_t kMinPieceForRuns = 64;

  explicit ListBuilder(Platform& platform) : platform_(platform) {}

  /// Runs the whole program; `command_tail` names the configuration file.
  /// `options` may ask for the new files only and another list file.
  int Run(const std::string& command_tail, const ListOptions& options = {});

  /// A header line without its @ codes: empty when it holds "@CLS@", else
  /// every "@" is left out with the three characters after it.
  static std::string StripAtCodes(std::string_view line);

  /// The heading line of a page: form feed, a blank, `name`, blanks up to
  /// column 73, "Pg" and the page number right-aligned in four columns.
  static std::string PageHeadingLine(std::string_view name, long long page);

 private:
  struct RunAborted {};

  void RunSteps(const std::string& command_tail);
  /// Reads the settings section and prints the summary; returns true and
  /// sets `entry_` when a line after the settings was read.
  bool ReadListSettings();
  void PrintSettings();
  /// Reads the next line of the configuration file into `entry_`.
  bool ReadEntryLine();
  void ProcessEntry(const std::string& entry);
  /// The list must not take the place of a file the run reads: a run
  /// whose configuration, top or bottom file is the list aborts before the
  /// list is begun; the other inputs (DIR, header and "/M:" files) are
  /// looked at as they are opened. The old list stays whole either way.
  void RefuseListAmongInputs();
  /// Aborts the run when `input` is the list file (or its temporary name).
  void RefuseListAs(const std::string& input);
  /// Opens an input met after the list was begun (a DIR, header or "/M:"
  /// file) and aborts the run when it is the list: the file opened is
  /// compared as it was opened, with no look at its path again. One that
  /// does not open (the new list, which this run holds locked, among
  /// others) is looked up by its path before its error is returned.
  int OpenInput(std::string_view name, std::unique_ptr<DosFile>* file);
  /// Prints the refusal of `input` as the list and aborts the run.
  [[noreturn]] void RefuseList(std::string_view input);
  /// Keeps which files the list and its temporary name are, once the new
  /// list is open: every DIR, header and "/M:" file is compared with them,
  /// and looking the list up again for each would cost more than the
  /// copy of a small file.
  void IdentifyList();
  [[noreturn]] void AbortRun();
  /// Closes the input and puts the new list in place of the old one.
  void CloseAll();
  /// Closes the input and drops the new list: the old one stays whole.
  void DropAll();

  void CopyFileToList(const std::string& name);
  void AddDirFile(const std::string& name, std::unique_ptr<DosFile> dir_file);
  /// One line of a DIR file, as it goes into the list.
  void AddDirLine(std::string_view line);
  /// AddDirLine for a line in the DIR file's read buffer (see
  /// ForEachLineInRuns).
  void AddBufferedDirLine(std::string_view line);
  /// The filespec line, "Uploaded by" and page length rules of a DIR line:
  /// false when the line does not go into the list; else `blank_at` is the
  /// character to write as a blank, or npos.
  bool StartDirLine(std::string_view line, std::size_t* blank_at);
  /// Counts a DIR line written, on the page and on the screen.
  void EndDirLine();
  /// The lines of a DIR file's read buffer, in one loop over its line
  /// ends: a line that goes into the list as it stands (ending in CR LF,
  /// not a filespec line nor one left out, no page heading or count on the
  /// screen due before or after it) costs a few tests and joins the run of
  /// lines before it, its blank included; any other line goes through
  /// AddBufferedDirLine.
  void AddDirLines(DosFile::BufferedBytes& bytes);
  /// Hands lines AddDirLines gathered to the list.
  void AddDirRun(const char* begin, const char* end, const char* const* blanks,
                 std::size_t blank_count);
  void AddHeaderFile(std::string_view filespec_line);
  /// Hands every line of `file` to `visit`. A read error goes through
  /// HandleFileError and ends that file; the run goes on. Of a line longer
  /// than a read hands over, `visit` gets the first part: when it wrote
  /// that with WriteInputLine, the rest follows into the list byte for
  /// byte; else the rest is passed over.
  template <typename Visit>
  void ForEachLine(DosFile& file, Visit&& visit);
  /// One line of ForEachLine: false when the file has ended or failed.
  template <typename Visit>
  bool NextLine(DosFile& file, Visit&& visit);
  /// As ForEachLine, but the lines whose end is in the read buffer are
  /// taken straight from the buffer by `bulk(file)` (ReadBufferedLines or
  /// ReadBufferedBytes: the byte after a line's end is there too, and a
  /// line longer than a read hands over first may come whole), and the run
  /// of lines they gave the list is copied before the file reads on.
  /// `bulk` must not read files in runs itself.
  template <typename Bulk, typename Visit>
  void ForEachLineInRuns(DosFile& file, Bulk&& bulk, Visit&& visit);
  /// Writes a line of an input file's read buffer, copied with the lines
  /// next to it when it ends with CR LF.
  void WriteBufferedLine(std::string_view line, std::size_t blank_at = std::string_view::npos);
  /// Writes a line of an input file as it stands (see ForEachLine).
  void WriteInputLine(std::string_view text, std::size_t blank_at = std::string_view::npos);
  /// The page number of a heading line, right-aligned in four columns (a
  /// longer number in full), after `line`.
  static void AppendPageNumber(long long page, std::string* line);
  void WriteDirPageHeading();
  void WriteHeaderPageHeading();
  void WriteListLine(std::string_view text, std::size_t blank_at = std::string_view::npos);

  /// Puts the directory line count in the six columns after the progress
  /// text, printing the progress text again when a message came between.
  void ShowDirCount();

  /// The one error handler of every file operation: records the failure
  /// and prints "Er code=" with its number on a line of its own.
  void HandleFileError(int error);
  /// For a list of new files: the cut-off day on the screen, before the
  /// list is opened, and what was kept and left out, at the end.
  void PrintNewFilesCutoff();
  void PrintNewFilesReport();
  void Say(std::string_view text);
  void Beep();

  Platform& platform_;
  ListSettings settings_;
  ListOptions options_;
  /// Set for a list of the new files only.
  std::optional<NewFilesFilter> new_files_;
  std::string config_name_;
  std::unique_ptr<DosFile> config_;
  std::string entry_;
  ListWriter list_;
  /// The files the list and its temporary name are (see IdentifyList).
  std::vector<FileIdentity> list_identities_;
  bool list_identified_ = false;

  /// The first part of a line that a read in pieces hands over.
  std::size_t max_piece_ = DosFiles::kMaxLineBytes;

  long long page_number_ = 0;
  /// The directory page heading of the run, its page number written anew
  /// for each page; empty until the first.
  std::string dir_heading_;
  long long page_lines_ = 0;
  long long dir_lines_ = 0;

  // The progress line of the DIR file being added: its text, whether it is
  // still open on the screen, and whether a message ended it early.
  std::string progress_text_;
  bool progress_open_ = false;
  bool progress_broken_ = false;
  /// Columns the count takes on the progress line now (six, or more for a
  /// count of more digits).
  std::size_t progress_count_width_ = 6;

  /// The line ForEachLine visits goes on, and its start is in the list.
  bool line_goes_on_ = false;
  bool line_started_ = false;

  bool error_flag_ = false;
  int error_number_ = 0;
  /// A read or write failed during the run (the list may be incomplete).
  bool io_failed_ = false;
};

}  // namespace kalvo
