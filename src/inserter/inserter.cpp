// The run of kvinclud: opening screen, choice of conferences, the work
// list and the loop over it.
#include "inserter/inserter.h"

#include <vector>

#include "common/board_file_names.h"
#include "common/conference_selection.h"
#include "common/field_edit.h"
#include "common/temporary_file.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kWorkList = "KALVO.INC";
/// The configuration file's name on the collection screen: 8 + 1 + 3.
constexpr int kNameFieldWidth = 12;

}  // namespace

int RunKvinclud(Platform& platform, DryRunReport* plan) {
  Inserter inserter(platform, plan);
  return inserter.Run();
}

Inserter::Inserter(Platform& platform, DryRunReport* plan)
    : platform_(platform), console_(platform.console), files_(platform.files), plan_(plan) {}

Inserter::~Inserter() = default;

int Inserter::Run() {
  // The run looks up backups and new DIR files that are not there yet, in
  // the same few folders, again and again.
  files_.CacheFolderNames(true);
  try {
    OpeningScreen();
    CollectWorkItems(SelectConferences());
    ProcessWorkItems();
    EndOfRun();
  } catch (const ProgramExit&) {
  } catch (...) {
    // A dry run cut short (input that ended, Ctrl-C) leaves no screen for
    // a reader who is not there either: its lines are the report.
    if (plan_ != nullptr && !platform_.watched) {
      console_.ResetTextWindow();
      console_.SetColor(7, 0);
      console_.ClearWindow();
    }
    throw;
  }
  files_.CacheFolderNames(false);
  return ReportSummary();
}

void Inserter::PrintIn(int fg, int bg, std::string_view text) {
  console_.SetColor(fg, bg);
  console_.Print(text);
}

void Inserter::OpeningScreen() {
  // Started by another program, the screen may hold its picture: begin
  // from a whole, plain screen.
  console_.ResetTextWindow();
  console_.SetColor(7, 0);
  console_.ClearWindow();
  const std::string dashes(45, '-');
  console_.PrintTexts({
      {1, 20, 4, 0, dashes},
      {2, 20, 3, 0, "      Kalvo INCLUDE %FILESPEC INSERTION      "},
      {3, 20, 4, 0, dashes},
  });
  console_.SetTextWindow(4, 24);
  console_.SetColor(15, 0);
  console_.PrintLine(" ");
  console_.PrintLine(" ");
  console_.LineAt(15, "This Kalvo utility can save you a tremendous amount of ");
  console_.LineAt(15, "time! It will automatically insert the correct FILESPEC");
  console_.LineAt(15, "filename into each of the PCBoard File Directories that");
  console_.LineAt(15, "are defined inside each of the CONF???.CFG files. You  ");
  console_.LineAt(15, "Must have already run the CONFIGURE OPTION in order for");
  console_.LineAt(15, "this utility to work.                                  ");
  console_.PrintLine(" ");
  console_.LineAt(15, "No backup files will be left on your disk if the File- ");
  console_.LineAt(15, "Spec is successfully inserted into the Directories...  ");
  for (int i = 0; i < 3; ++i) console_.LineAt(15, std::string(55, ' '));
  console_.PrintAt(18, 15, 14, 0, "Press the SpaceBar to proceed; any other key to Abort: ");
  if (platform_.keyboard.WaitKey() != " ") EndOfRun();
}

std::string Inserter::SelectConferences() {
  for (;;) {
    console_.ClearWindow();
    console_.PrintTexts({
        {8, 18, 14, 0, "  INCLUDE %FILESPEC IN WHICH CONFERENCE(S)      "},
        {9, 18, 14, 0, "  ----------------------------------------      "},
        {14, 15, 15, 0, " Enter the Number(s) of the Conference(s) you want to"},
        {15, 15, 15, 0, " Install... Separate Conference Numbers with a COMMA."},
        {17, 15, 15, 0, "    Dont Forget; MAIN BOARD is Conference ZERO! (0)     "},
        {18, 15, 14, 0, "      To Install ALL Conferences, Enter 9999.    "},
        {19, 15, 7, 0, "      <ENTER> alone to Abort..."},
    });
    console_.SetColor(15, 4);
    std::string answer = FieldEdit(platform_, 11, 20, "NUM", 40);
    console_.SetColor(7, 0);
    FlushKeyboard(platform_);
    if (answer.empty()) {
      platform_.sound.Beep();
      EndOfRun();
    }
    std::string selection = SelectionFromAnswer(answer);
    if (!selection.empty()) return selection;
    platform_.sound.Beep();
  }
}

void Inserter::CollectWorkItems(const std::string& selection) {
  console_.ClearWindow();
  console_.PrintAt(5, 10, 14, 0,
                   "Retrieving CONFxxxx.CFG Directory File Information...Please Wait. ");
  if (plan_ != nullptr) {
    // The work list is kept in memory; the run would write it whole.
    const bool existed = files_.FileExists(kWorkList);
    CollectConfigFiles(selection);
    Plan(existed ? PlannedChange::kReplace : PlannedChange::kCreate, kWorkList);
    return;
  }
  // Written under a name of its own and put in place when whole: a full
  // disk or a run cut short leaves the earlier work list as it was.
  TemporaryFile unfinished(files_, TemporaryNameOf(kWorkList));
  if (Failed(files_.OpenWrite(unfinished.name(), &work_list_)))
    work_list_failed_ = true;
  else
    unfinished.Created();
  CollectConfigFiles(selection);
  if (work_list_ == nullptr) return;
  // Commit and Close report a failed write again; it was shown when it
  // happened.
  if (!work_list_failed_ && Failed(work_list_->Commit())) work_list_failed_ = true;
  const int close_error = work_list_->Close();
  if (!work_list_failed_ && Failed(close_error)) work_list_failed_ = true;
  work_list_.reset();
  // Nothing in this run relies on the new name being on the disk: its
  // folder is synced with the DIR files' at the end.
  if (!work_list_failed_ && Failed(unfinished.PutInPlaceOf(kWorkList, true)))
    work_list_failed_ = true;
}

void Inserter::CollectConfigFiles(const std::string& selection) {
  console_.SetColor(11, 0);
  std::vector<DirEntry> found;
  int error = files_.FindFiles(kConfigFilePattern, &found);
  // No configuration file at all is an empty work list, not an error.
  if (error != dos::kFileNotFound) Failed(error);
  for (const DirEntry& entry : found) {
    std::string name = UpperAscii(entry.name);
    // Chosen by characters 5 to 8 as they stand: cut at a dot, "1" of
    // CONF1.CFG would be found in every selection that holds a 1.
    if (!SelectionChooses(selection, ConferenceTextOfConfig(name))) continue;
    // Cleared first: a shorter name would leave the end of a longer one.
    console_.ClearCells(8, 30, kNameFieldWidth);
    console_.PrintAt(8, 30, name);
    CollectFrom(name);
  }
}

void Inserter::CollectFrom(const std::string& cfg_name) {
  std::unique_ptr<DosFile> cfg;
  if (Failed(files_.OpenRead(cfg_name, &cfg))) return;
  std::string line;
  if (Failed(cfg->ReadLine(&line)) || Failed(cfg->ReadLine(&line))) return;
  const std::string header_path = HeaderPathOfMenuLine(line);
  int ordinal = 0;
  for (;;) {
    int error = cfg->ReadLine(&line);
    if (error == dos::kInputPastEnd) break;
    if (Failed(error)) break;
    if (line.starts_with(";")) continue;
    ++ordinal;
    std::string dir_path;
    // A record without a DIR file path gives no work item, and the next
    // record keeps its own position.
    if (!DirPathOfRecord(line, &dir_path)) {
      ShowError(dos::kInvalidArgument);
      continue;
    }
    const std::string item = WorkItem::Line(header_path, cfg_name, ordinal, dir_path);
    if (plan_ != nullptr) {
      planned_items_.push_back(item);
      continue;
    }
    if (work_list_failed_) continue;
    if (Failed(work_list_->WriteLine(item))) {
      work_list_failed_ = true;
    }
  }
  Failed(cfg->Close());
}

void Inserter::ProcessWorkItems() {
  console_.ClearWindow();
  // A work list that could not be written whole may end in a cut line,
  // which would name a DIR file that does not exist.
  if (work_list_failed_) return;
  if (plan_ != nullptr) {
    for (const std::string& line : planned_items_) InsertFilespec(line);
    return;
  }
  std::unique_ptr<DosFile> list;
  if (Failed(files_.OpenRead(kWorkList, &list))) return;
  std::string line;
  for (;;) {
    int error = list->ReadLine(&line);
    if (error == dos::kInputPastEnd || Failed(error)) break;
    InsertFilespec(line);
  }
}

void Inserter::EndOfRun() {
  held_dir_.reset();
  work_list_.reset();
  files_.SyncPendingFolders();
  console_.ResetTextWindow();
  console_.SetColor(7, 0);
  console_.ClearWindow();
  console_.Locate(20, 1);
  throw ProgramExit{};
}

}  // namespace kalvo
