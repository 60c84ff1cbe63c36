// Writing the DIR menu: loading the colour scheme, the lines of the menu,
// copying included text into it, and putting it in place.
#include "generator/menu_writer.h"

#include <utility>

#include "common/board_file_names.h"
#include "common/colour_file.h"
#include "common/text_helpers.h"
#include "generator/menu_text.h"

namespace kalvo {

void MenuWriter::SetBoardName(const std::string& board_name) {
  centred_name_ = CentreBoardName(board_name);
}

void MenuWriter::SetMenuPath(std::string menu_path) {
  menu_path_ = std::move(menu_path);
  temp_menu_name_ = MenuTemporaryName(menu_path_);
}

namespace {

/// A DIR menu up to this size is compared in memory; a larger one (no
/// conference has one) is written to the temporary menu file at once.
constexpr std::size_t kComparedMenuBytes = std::size_t{64} << 20;

}  // namespace

int MenuWriter::Open(bool test_mode, bool dry_run) {
  std::string older;
  const bool has_older =
      !test_mode && platform_.files.ReadWholeFile(menu_path_, kComparedMenuBytes, &older);
  if (dry_run || has_older) {
    guard_.Defer(menu_, temp_menu_name_, has_older, std::move(older), dry_run);
    open_ = true;
    return 0;
  }
  // Made in any case: made now, so a folder that cannot hold it ends the
  // run before any header file is written.
  menu_ = OutFile();
  menu_.name = temp_menu_name_;
  menu_.keep_bytes = true;
  int error = guard_.Guarded([&] { return platform_.files.OpenWrite(menu_.name, &menu_.file); });
  open_ = error == 0;
  return error;
}

// The colours must be loaded before the rest of the top is built, since both the clear-screen
// choice and the box read scheme_.
void MenuWriter::WriteMenuTop(const std::string& colour_file_name) {
  guard_.WriteTo(menu_, "@X00");
  LoadMenuColours(colour_file_name);
  if (scheme_.clear_screen) guard_.WriteTo(menu_, "@X07@CLS@@XFF");
  guard_.WriteTo(menu_, MenuText(scheme_).Top(centred_name_));
}

void MenuWriter::LoadMenuColours(const std::string& colour_file_name) {
  std::string name = colour_file_name;
  for (;;) {
    // A key the file lacks has no code and becomes "@X07" in the check.
    ColourScheme read;
    int error = guard_.Guarded([&] { return ReadColourFile(platform_.files, name, &read); });
    if (error == 0) {
      scheme_ = read;
      return;
    }
    guard_.ClearError();
    if (UpperAscii(name) == kDefaultColourFile) {
      scheme_ = ColourScheme();
      scheme_.codes[kBoxTop] = "@X17";
      scheme_.codes[kBbsName] = "@X47";
      scheme_.codes[kBoxTitles] = "@X37";
      return;
    }
    name = kDefaultColourFile;
  }
}

void MenuWriter::WriteDirectoryLine(int number, std::string_view description, double files,
                                    double bytes) {
  line_.clear();
  MenuText(scheme_).AppendDirectoryLine(line_, number, description, files, bytes);
  guard_.WriteTo(menu_, line_);
  subtotal_files_ += files;
  subtotal_bytes_ += bytes;
  total_files_ += files;
  total_bytes_ += bytes;
}

void MenuWriter::WriteSubtotalLine(std::string_view label) {
  guard_.WriteTo(menu_, MenuText(scheme_).SubtotalLine(label, subtotal_files_, subtotal_bytes_));
  subtotal_files_ = 0;
  subtotal_bytes_ = 0;
}

void MenuWriter::WriteTextLine(std::string_view text) {
  guard_.WriteTo(menu_, MenuText(scheme_).TextLine(text));
}

void MenuWriter::WriteBlankLine() { guard_.WriteTo(menu_, MenuText::BlankLine()); }

void MenuWriter::WriteTotals() {
  guard_.WriteTo(menu_, MenuText(scheme_).Totals(total_files_, total_bytes_));
}

void MenuWriter::CloseMenu(bool to_replace) {
  guard_.WriteTo(menu_, "@XFF");
  open_ = false;
  unchanged_ = to_replace && menu_.error == 0 &&
               (menu_.deferred ? !FileGuard::Differs(menu_)
                               : platform_.files.FileHoldsBytes(menu_path_, menu_.bytes));
  if (!unchanged_) guard_.MakeFile(menu_);
  guard_.CloseOutFile(menu_, !unchanged_);
}

int MenuWriter::ReplaceMenu() {
  if (unchanged_) {
    // A temporary menu file made at once (no DIR menu when the run began)
    // goes; a deferred one was never made.
    if (!menu_.deferred) platform_.files.Delete(menu_.name);
    return 0;
  }
  return guard_.Guarded([&] { return platform_.files.Replace(menu_.name, menu_path_); });
}

void MenuWriter::CopyIncludeFile(const std::string& path) {
  // This open alone is outside the error policy: whatever fails, the file
  // is just unavailable.
  std::unique_ptr<DosFile> include;
  int error = path.empty() ? 0 : platform_.files.OpenRead(path, &include);
  if (include) {
    std::string_view piece;
    for (;;) {
      // A line longer than a read hands over comes in pieces.
      bool more = false;
      int result = include->ReadLinePiece(&piece, &more);
      if (result == dos::kInputPastEnd) break;
      if (result != 0) {
        error = result;
        break;
      }
      guard_.WriteTo(menu_, piece);
      if (more) continue;
      guard_.WriteTo(menu_, "\r\n");
      if (include->AtEnd()) break;
    }
    include.reset();
  }
  if (path.empty() || error != 0) {
    platform_.sound.Beep();
    screen_.NoteErrorShown();
    screen_.ShowStatus("Error: (" + path + ") File Unavailable. REASON: " + std::to_string(error),
                       4, 7);
    platform_.ReadingPause(4);
    DrainKeys(platform_.keyboard);
  }
}

}  // namespace kalvo
