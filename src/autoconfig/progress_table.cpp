// The table kvconfig shows while it configures the conferences: a frame
// with the column headings, a scrolling area of one row per conference, a
// message row and a status bar; at the end the two totals.
#include "autoconfig/autoconfig.h"
#include "common/menu_box.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr int kTableTop = 6;
constexpr int kTableBottom = 22;
constexpr int kMessageRow = 23;

/// The frame's edge over the four columns of the table.
std::string FrameRow(const BoxEdgeChars& chars) { return BoxEdge(chars, {6, 31, 12, 25}); }

}  // namespace

void AutoConfig::DrawProgressTable() {
  console_.SetColor(9, 0);
  console_.ClearWindow();
  const std::string top = BoxEdge(kDoubleTopEdge, {77});
  const std::string name_row = "\xB3" + std::string(67, ' ') + "Kalvo 3.0 \xB3";
  const std::string above = FrameRow(kDoubleMiddleEdge);
  const std::string headings = FrameRow({kBoxSide, ' ', kBoxSide, kBoxSide});
  const std::string below = FrameRow(kDoubleBottomEdge);
  const std::string bar(77, ' ');
  console_.PrintTexts({
      {1, 1, 9, 0, top},
      {2, 1, 9, 0, name_row},
      {3, 1, 9, 0, above},
      {4, 1, 9, 0, headings},
      {5, 1, 9, 0, below},
      {2, 32, 15, 0, "KVConfig"},
      {4, 3, 13, 0, "Area"},
      {4, 11, 13, 0, " Conference Name"},
      {4, 42, 13, 0, "ConfigFile"},
      {4, 56, 13, 0, "CFG Disposition"},
      // The status bar, lit.
      {24, 2, 0, 7, bar},
      {24, 35, 17, 7, "Processing..."},
  });
  console_.SetTextWindow(kTableTop, kTableBottom);
  console_.SetColor(14, 0);
}

void AutoConfig::ShowRowError(std::string_view first, std::string_view at_55) {
  const int row = console_.row();
  const int col = console_.col();
  const int fg = console_.screen().fg();
  const int bg = console_.screen().bg();
  // An earlier, longer message would leave its end behind.
  console_.ClearCells(kMessageRow, 1, 80);
  console_.PrintAt(kMessageRow, 2, first);
  if (!at_55.empty()) console_.PrintAt(kMessageRow, 55, at_55);
  console_.Locate(row, col);
  console_.SetColor(fg, bg);
  exit_status_ = 1;
}

void AutoConfig::ShowTotals() {
  console_.ResetTextWindow();
  console_.PrintAt(24, 35, 22, 7, "   Done!     ");
  console_.SetTextWindow(kTableTop, kTableBottom);
  console_.SetColor(6, 0);
  console_.ClearWindow();
  console_.PrintAt(10, 25, 6, 0, "Number Of CNAMES Area's .........: ");
  console_.PrintAt(10, console_.col(), 15, 0, RightAligned(conferences_read_, 4));
  console_.PrintAt(12, 25, 6, 0, "CONFxxx.CFG Files Created........: ");
  console_.PrintAt(12, console_.col(), 15, 0, RightAligned(created_count_, 4));
  console_.SetColor(7, 0);
  ClearError();
  const bool closed = !Failed(cnames_->Close());
  cnames_.reset();
  if (!closed) {
    const int error = error_number_;
    ClearError();
    ShowRowError("** ERR: FILE (" + cnames_path_ + ") ON CLOSE " + ConsoleNumber(error));
    record_.stopped = "error " + std::to_string(error) + " closing " + cnames_path_;
    return;
  }
  console_.ResetTextWindow();
  OfferBatchFile();
}

}  // namespace kalvo
