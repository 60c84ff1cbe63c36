// How the entries become lines of the list: copied files, DIR files with
// their filters and page breaks, and DIR header files.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "common/dir_line_rules.h"
#include "listbuild/list_builder.h"
#include "platform/dos/buffered_lines.h"

namespace kalvo {

namespace {

/// The line under a directory page heading: 80 double horizontal lines.
const std::string kDoubleLine(80, '\xCD');

/// Columns of a page heading line, counted after the form feed.
constexpr std::size_t kPgColumn = 74;
constexpr std::size_t kPageNumberWidth = 4;
/// Width of the directory line count on the screen.
constexpr std::size_t kCountWidth = 6;
/// The blocks of 64 bytes whose line ends AddDirLines finds at once:
/// their masks stay in the first-level cache.
constexpr std::size_t kMaskBlocks = 64;

}  // namespace

template <typename Visit>
bool ListBuilder::NextLine(DosFile& file, Visit&& visit) {
  std::string_view line;
  bool more = false;
  int error = file.ReadLinePiece(&line, &more);
  if (error == dos::kInputPastEnd) return false;
  line_goes_on_ = more;
  line_started_ = false;
  if (error == 0) visit(line);
  line_goes_on_ = false;
  while (error == 0 && more) {
    error = file.ReadLinePiece(&line, &more);
    if (error == 0 && line_started_) {
      if (int write_error = more ? list_.Part(line) : list_.Line(line); write_error != 0)
        HandleFileError(write_error);
    }
  }
  if (error != 0) {
    if (line_started_) WriteListLine("");  // the list's line ends where the input failed
    HandleFileError(error);
    return false;
  }
  return true;
}

template <typename Visit>
void ListBuilder::ForEachLine(DosFile& file, Visit&& visit) {
  while (NextLine(file, visit)) {
  }
}

template <typename Bulk, typename Visit>
void ListBuilder::ForEachLineInRuns(DosFile& file, Bulk&& bulk, Visit&& visit) {
  do {
    bulk(file);
    // The run of lines lies in the file's buffer, which the next read
    // changes.
    if (int error = list_.EndRun(); error != 0) HandleFileError(error);
  } while (NextLine(file, visit));
}

// Called for every line of the list: inline, with the rare steps (a
// failed write, a page heading, a header) in calls of their own.
inline void ListBuilder::WriteBufferedLine(std::string_view line, std::size_t blank_at) {
  // The byte after a buffered line's end is in the buffer too.
  const char* end = line.data() + line.size();
  const int error = end[0] == '\r' && end[1] == '\n'
                        ? list_.RunLine(line.data(), line.size() + 2, blank_at)
                        : list_.Line(line, blank_at);
  if (error != 0) [[unlikely]]
    HandleFileError(error);
}

inline bool ListBuilder::StartDirLine(std::string_view line, std::size_t* blank_at) {
  const ListSettings& s = settings_;
  if (!line.empty() && line[0] == '%') [[unlikely]] {
    if (IsFilespecLine(line)) {
      AddHeaderFile(line);
      return false;
    }
  }
  if (!s.uploaded_by && line.find("Uploaded by") != std::string_view::npos) return false;
  if (s.page_length != 0 && page_lines_ >= s.page_length) [[unlikely]]
    WriteDirPageHeading();
  // Without a branch: about every other line of a DIR file has its bar
  // there, in no order a branch could foresee. The byte looked at is the
  // bar's place or, in a shorter line, its end, which is always there and
  // never a bar; `blank_at` is 31 or npos (all ones).
  const bool blank_bar =
      s.remove_bar & (line.data()[std::min<std::size_t>(31, line.size())] == '|');
  *blank_at = std::size_t{31} | (static_cast<std::size_t>(blank_bar) - 1);
  return true;
}

inline void ListBuilder::EndDirLine() {
  ++page_lines_;
  ++dir_lines_;
  // The screen is drawn at a bounded rate anyway; updating the count on
  // every line would only cost time on large boards.
  if (dir_lines_ % kCountEvery == 0) [[unlikely]]
    ShowDirCount();
}

inline void ListBuilder::AddBufferedDirLine(std::string_view line) {
  // A buffered line may be longer than a read in pieces hands over first:
  // the filters look at that first part, as for a line read in pieces.
  std::size_t blank_at = 0;
  if (!StartDirLine(line.substr(0, max_piece_), &blank_at)) return;
  WriteBufferedLine(line, blank_at);
  EndDirLine();
}

void ListBuilder::WriteInputLine(std::string_view text, std::size_t blank_at) {
  if (!line_goes_on_) {
    WriteListLine(text, blank_at);
    return;
  }
  line_started_ = true;
  if (int error = list_.Part(text, blank_at); error != 0) HandleFileError(error);
}

std::string ListBuilder::StripAtCodes(std::string_view line) {
  if (line.find("@CLS@") != std::string_view::npos) return "";
  std::string stripped;
  stripped.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '@') {
      i += 4;  // the "@" and the three characters of its code
    } else {
      stripped.push_back(line[i++]);
    }
  }
  return stripped;
}

std::string ListBuilder::PageHeadingLine(std::string_view name, long long page) {
  std::string line = "\f ";
  line += name;
  // The form feed takes no column, so column 74 is index 74 of the line.
  if (line.size() < kPgColumn) line.resize(kPgColumn, ' ');
  line += "Pg";
  AppendPageNumber(page, &line);
  return line;
}

void ListBuilder::AppendPageNumber(long long page, std::string* line) {
  char digits[std::numeric_limits<long long>::digits10 + 2];
  const std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, std::end(digits), page).ptr - digits);
  if (length < kPageNumberWidth) line->append(kPageNumberWidth - length, ' ');
  line->append(digits, length);
}

void ListBuilder::CopyFileToList(const std::string& name) {
  Say("Merging File:" + name);
  std::unique_ptr<DosFile> file;
  if (int error = OpenInput(name, &file); error != 0) {
    HandleFileError(error);
    Say("KLVLIST ERROR: Could not OPEN (" + name + ") Bypassed...");
    Beep();
    return;
  }
  ForEachLineInRuns(
      *file,
      [&](DosFile& input) {
        input.ReadBufferedLines([&](std::string_view line) { WriteBufferedLine(line); });
      },
      [&](std::string_view line) { WriteInputLine(line); });
}

void ListBuilder::AddDirFile(const std::string& name, std::unique_ptr<DosFile> dir_file) {
  progress_text_ = "Adding Directory: " + name;
  platform_.console.Print(progress_text_ + std::string(kCountWidth, ' '));
  progress_open_ = true;
  progress_broken_ = false;
  progress_count_width_ = kCountWidth;
  dir_lines_ = 0;

  if (new_files_) {
    ForEachLine(*dir_file, [&](std::string_view line) {
      const bool goes_on = line_goes_on_;
      new_files_->Take(line, [&](std::string_view kept) {
        // Lines the filter held back are whole lines of their own; only the
        // line just read may go on in further pieces.
        line_goes_on_ = goes_on && kept.data() == line.data();
        AddDirLine(kept);
      });
      line_goes_on_ = goes_on;
    });
    new_files_->EndDirectory();
  } else {
    static_assert(DosFiles::kMaxLineBytes >= kMinPieceForRuns);
    ForEachLineInRuns(
        *dir_file,
        [&](DosFile& input) {
          input.ReadBufferedBytes([&](DosFile::BufferedBytes& bytes) { AddDirLines(bytes); });
        },
        [&](std::string_view line) { AddDirLine(line); });
  }
  if (dir_lines_ > 0 || progress_broken_) ShowDirCount();
  platform_.console.NewLine();
  progress_open_ = false;
}

void ListBuilder::AddDirRun(const char* begin, const char* end, const char* const* blanks,
                            std::size_t blank_count) {
  if (begin == end) return;
  const int error =
      list_.RunLines(begin, static_cast<std::size_t>(end - begin), blanks, blank_count);
  if (error != 0) [[unlikely]]
    HandleFileError(error);
}

void ListBuilder::AddDirLines(DosFile::BufferedBytes& bytes) {
  const ListSettings& s = settings_;
  // How many lines may still go by as they stand: the line that comes
  // after a full page (its heading goes first) and the line that brings
  // the count on the screen go the long way.
  auto lines_before_a_step = [&] {
    const long long to_page_end =
        s.page_length == 0 ? std::numeric_limits<long long>::max() : s.page_length - page_lines_;
    const long long to_count = kCountEvery - dir_lines_ % kCountEvery - 1;
    return std::min(to_page_end, to_count);
  };
  long long room = lines_before_a_step();
  long long taken = 0;  // lines of the run not yet counted in the members

  const char* start = bytes.begin();  // of the next line
  const char* const limit = bytes.limit();
  const char* run = start;  // lines [run, start) and their blanks wait
  const char* blanks[ListWriter::kMaxRunBlanks];
  std::size_t blank_count = 0;
  // The byte before the first line ended a line; were it a CR, the file
  // would have taken a LF after it with it.
  std::uint64_t cr_before = 0;
  std::uint64_t masks[kMaskBlocks];
  TrapService* const traps = bytes.traps();
  // In locals: the loop's stores might otherwise be taken to change them,
  // and they would be read again for every line.
  const bool keep_uploaded_by = s.uploaded_by;
  const bool remove_bar = s.remove_bar;
  for (const char* base = start; limit - base >= 64;) {
    const std::size_t blocks =
        std::min<std::size_t>(static_cast<std::size_t>(limit - base) / 64, kMaskBlocks);
    // Once for each batch of blocks, not each line: about 60 lines, a few
    // microseconds.
    if (traps != nullptr) traps->ServiceTraps();
    line_scan::EndMasks(base, blocks, masks, &cr_before);
    for (std::size_t c = 0; c < blocks; ++c, base += 64) {
      for (std::uint64_t ends = masks[c]; ends != 0; ends &= ends - 1) {
        const char* stop = base + __builtin_ctzll(ends);
        const std::size_t length = static_cast<std::size_t>(stop - start);
        const bool cr_lf = (stop[0] == '\r') & (stop[1] == '\n');
        // A line ends at every bit, so the first byte of a line is there
        // to look at (an empty line's is its CR or LF).
        const bool as_it_stands =
            cr_lf & (start[0] != '%') & (room > 0) &
            (keep_uploaded_by ||
             std::string_view(start, length).find("Uploaded by") == std::string_view::npos);
        if (!as_it_stands) [[unlikely]] {
          AddDirRun(run, start, blanks, blank_count);
          blank_count = 0;
          page_lines_ += taken;
          dir_lines_ += taken;
          taken = 0;
          const std::string_view line(start, length);
          start = stop + 1 + cr_lf;
          bytes.Took(start);
          AddBufferedDirLine(line);
          run = start;
          room = lines_before_a_step();
          continue;
        }
        // The bar's place or, in a shorter line, its end: there either
        // way, and the end is never a bar. Stored whether or not it is
        // one and counted only when it is: a branch would guess wrong
        // about every other line.
        blanks[blank_count] = start + 31;
        blank_count += remove_bar & (start[std::min<std::size_t>(31, length)] == '|');
        start = stop + 2;
        ++taken;
        --room;
        if (blank_count == ListWriter::kMaxRunBlanks) [[unlikely]] {
          AddDirRun(run, start, blanks, blank_count);
          run = start;
          blank_count = 0;
        }
      }
    }
  }
  AddDirRun(run, start, blanks, blank_count);
  page_lines_ += taken;
  dir_lines_ += taken;
  bytes.Took(start);
}

void ListBuilder::AddDirLine(std::string_view line) {
  std::size_t blank_at = 0;
  if (!StartDirLine(line, &blank_at)) return;
  WriteInputLine(line, blank_at);
  EndDirLine();
}

void ListBuilder::ShowDirCount() {
  Console& console = platform_.console;
  const std::string blanks(kCountWidth, ' ');
  if (progress_broken_) {
    console.Print(progress_text_ + blanks);
    progress_count_width_ = kCountWidth;
    progress_open_ = true;
    progress_broken_ = false;
  }
  if (dir_lines_ == 0) return;
  // The count goes where the six blanks after the progress text stand, on
  // whichever row the text wrapped to. The progress line began in column 1;
  // going back to its start and printing its text again (the same cells)
  // keeps the whole line, all its rows, one line for a running report.
  // A count of more than six digits is printed in full and makes the line
  // longer, so the cursor's row is found from what was printed last.
  const int length = static_cast<int>(progress_text_.size() + progress_count_width_);
  const int first_row = console.row() - (length - 1) / Screen::kCols;
  console.Locate(first_row, 1);
  std::string count = std::to_string(dir_lines_);
  if (count.size() < kCountWidth) count.insert(0, kCountWidth - count.size(), ' ');
  console.Print(progress_text_ + count);
  progress_count_width_ = count.size();
}

void ListBuilder::AddHeaderFile(std::string_view filespec_line) {
  if (!settings_.headers) return;
  if (settings_.page_length != 0) WriteHeaderPageHeading();
  std::unique_ptr<DosFile> header;
  if (int error = OpenInput(filespec_line.substr(1), &header); error != 0) {
    HandleFileError(error);
    Say("KLVLIST ERROR: HEADER FILE(" + std::string(filespec_line) + ") OPEN ERROR. Bypassed...");
    Beep();
    return;
  }
  ForEachLine(*header, [&](std::string_view line) {
    if (line.find('@') != std::string_view::npos) {
      const std::string stripped = StripAtCodes(line);
      if (stripped.empty()) return;
      WriteListLine(stripped);
    } else {
      if (line.empty()) return;
      WriteListLine(line);
    }
    ++page_lines_;
  });
}

void ListBuilder::WriteDirPageHeading() {
  ++page_number_;
  // A large list has tens of thousands of pages: the heading is made once
  // and only its page number is written anew, with no string made per page.
  if (dir_heading_.empty()) dir_heading_ = PageHeadingLine(settings_.bbs_name, 0);
  dir_heading_.resize(dir_heading_.rfind("Pg") + 2);
  AppendPageNumber(page_number_, &dir_heading_);
  WriteListLine(dir_heading_);
  WriteListLine(kDoubleLine);
  page_lines_ = 2;
}

void ListBuilder::WriteHeaderPageHeading() {
  ++page_number_;
  WriteListLine(PageHeadingLine("", page_number_));
  page_lines_ = 0;
}

void ListBuilder::WriteListLine(std::string_view text, std::size_t blank_at) {
  if (int error = list_.Line(text, blank_at); error != 0) HandleFileError(error);
}

}  // namespace kalvo
