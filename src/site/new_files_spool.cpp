/*
 * Builds the page of recent entries in two stages. StartRow, AddLine and EndRow put together one
 * row at a time in row_; EndRow appends it to the spool as a record of key, length and text, and
 * adds its length to day_bytes_. Absorb joins another spool's records and counts to these.
 * WritePage then works out from day_bytes_ where each day begins and copies the records there, so
 * the counts must match the spooled rows byte for byte, or days would overlap or leave gaps.
 */
#include "site/new_files_spool.h"

#include <cstring>
#include <vector>

#include "site/site_names.h"
#include "site/site_pages.h"

namespace kalvo::site {

NewFilesSpool::NewFilesSpool(SiteFolder& folder, CalendarDate cutoff)
    : folder_(folder), cutoff_day_(DayNumber(cutoff)) {}

bool NewFilesSpool::Keeps(const std::optional<CalendarDate>& date) const {
  return !date || DayNumber(*date) >= cutoff_day_;
}

void NewFilesSpool::StartRow(const std::optional<CalendarDate>& date, std::string_view link,
                             std::string_view cp437_name, long long size,
                             std::string_view cp437_description, std::string_view cp437_where) {
  // Closes a row still open, so a caller may start the next one without calling EndRow first.
  EndRow();
  row_open_ = true;
  row_cut_ = false;
  row_key_ = date ? DayNumber(*date) : kUndated;
  row_ = "<tr><td><a href=\"";
  row_ += link;
  row_ += "\">";
  AppendBoardText(cp437_name, &row_);
  row_ += "</a></td><td class=\"n\">" + Grouped(static_cast<double>(size)) + "</td><td>";
  AppendBoardText(cp437_where, &row_);
  row_ += "</td><td>";
  AppendBoardText(cp437_description, &row_);
}

void NewFilesSpool::AddLine(std::string_view cp437_text) {
  if (!row_open_ || row_cut_) return;
  // The line is measured before AppendBoardText converts it, so the limit is a threshold and not
  // the exact greatest length of a row.
  if (row_.size() + cp437_text.size() > kMaxRowBytes) {
    row_ += "<br>\xE2\x80\xA6";  // an ellipsis: there is more on the directory page
    row_cut_ = true;
    return;
  }
  row_ += "<br>";
  AppendBoardText(cp437_text, &row_);
}

void NewFilesSpool::EndRow() {
  if (!row_open_) return;
  row_open_ = false;
  row_ += "</td></tr>\n";
  ++rows_;
  // Counted after the closing tags are added, because this sum is the room WritePage reserves for
  // the day.
  day_bytes_[row_key_] += static_cast<long long>(row_.size());
  if (!spool_) spool_ = std::make_unique<SpoolFile>(folder_);
  const long long length = static_cast<long long>(row_.size());
  // Key and length go out as raw bytes of this machine; that is enough, since the same process
  // reads them back.
  spool_->Write(std::string_view(reinterpret_cast<const char*>(&row_key_), sizeof row_key_));
  spool_->Write(std::string_view(reinterpret_cast<const char*>(&length), sizeof length));
  spool_->Write(row_);
}

void NewFilesSpool::Absorb(NewFilesSpool& other) {
  // Both open rows are ended first: the other's would otherwise be missing from its spool, and
  // this one's would land behind the rows taken over.
  other.EndRow();
  EndRow();
  if (!other.spool_) return;
  if (!spool_) spool_ = std::make_unique<SpoolFile>(folder_);
  // Each record carries its own key and length, so the blocks can be copied without looking for
  // record borders.
  other.spool_->ReadBack([&](std::string_view block) { spool_->Write(block); });
  for (const auto& [key, bytes] : other.day_bytes_) day_bytes_[key] += bytes;
  rows_ += other.rows_;
}

std::string NewFilesSpool::DayStart(long long key) const {
  std::string start = "<h2>";
  start += key == kUndated ? "Date not readable" : IsoDateText(DateOfDayNumber(key));
  start +=
      "</h2>\n<table><thead><tr><th>File</th><th class=\"n\">Bytes</th><th>Where</th>"
      "<th>Description</th></tr></thead><tbody>\n";
  return start;
}

void NewFilesSpool::WritePage(const std::string& page_start, std::string_view page_end) {
  EndRow();
  SiteFile page(folder_, std::string(kNewPage));
  page.Write(page_start);
  static constexpr std::string_view kDayEnd = "</tbody></table>\n";
  // Where each day's rows go: the days newest first, each after its
  // heading, the rows in board order.
  std::map<long long, long long> cursor;
  // With a page start of 500 bytes, a day heading of 200 and 300 bytes of rows, the heading goes
  // to 500, the rows to 700, the 17 bytes of kDayEnd to 1000, and the next day's heading to 1017.
  long long at = page.size();
  for (auto day = day_bytes_.rbegin(); day != day_bytes_.rend(); ++day) {
    const std::string start = DayStart(day->first);
    page.WriteAt(at, start);
    at += static_cast<long long>(start.size());
    cursor[day->first] = at;
    at += day->second;
    page.WriteAt(at, kDayEnd);
    at += static_cast<long long>(kDayEnd.size());
  }
  if (day_bytes_.empty()) page.WriteAt(at, "<p>No new files.</p>\n");
  if (spool_) {
    // The records, [key][length][row], arrive in blocks that cut them
    // anywhere: what is not whole yet waits for the next block.
    std::string pending;
    spool_->ReadBack([&](std::string_view block) {
      pending.append(block);
      std::size_t at = 0;
      constexpr std::size_t kHead = 2 * sizeof(long long);
      while (pending.size() - at >= kHead) {
        long long key = 0, length = 0;
        std::memcpy(&key, pending.data() + at, sizeof key);
        std::memcpy(&length, pending.data() + at + sizeof key, sizeof length);
        // The head is here but not the whole row: nothing is taken, and the record is read again
        // from its key once more bytes have come.
        if (pending.size() - at - kHead < static_cast<std::size_t>(length)) break;
        page.WriteAt(cursor[key], std::string_view(pending).substr(at + kHead, length));
        // The next row of the same day goes right behind this one, which keeps board order within
        // a day.
        cursor[key] += length;
        at += kHead + static_cast<std::size_t>(length);
      }
      pending.erase(0, at);
    });
  }
  page.WriteAt(page.size(), page_end);
  page.Finish();
}

}  // namespace kalvo::site
