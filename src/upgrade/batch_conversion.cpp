// Step 2: the batch file that runs the generator calls KALVO30 and names
// four-digit configuration files. The batch file is replaced in one rename
// by a converted copy written whole beforehand, so a failure leaves it as
// it was.
#include "common/text_helpers.h"
#include "upgrade/converted_copy.h"
#include "upgrade/heads_bat_line.h"
#include "upgrade/upgrade.h"

namespace kalvo {

namespace {

constexpr std::string_view kWorkFile = "HEADS.NEW";
/// The work file's name when the batch file itself is called HEADS.NEW.
constexpr std::string_view kOtherWorkFile = "HEADS.$$$";
/// Long enough for any DOS path.
constexpr std::size_t kMaxTypedName = 78;

}  // namespace

void Upgrade::ConvertBatchFile() {
  for (;;) {
    console_.PrintLine(" ");
    console_.PrintLine("    ..... UPDATING " + batch_name_ + " FILE For Version 3.x");
    console_.PrintLine(" ");
    error_flag_ = false;
    std::unique_ptr<DosFile> probe;
    Failed(files_.OpenRead(batch_name_, &probe));
    probe.reset();
    if (!error_flag_) break;
    error_flag_ = false;
    console_.PrintLine(" ");
    console_.PrintLine("       No [" + batch_name_ +
                       "] file found to convert! Enter another filename");
    console_.Print("       to convert, or ENTER alone to skip this step --> ");
    console_.Print("? ");
    batch_name_ = ReadTypedLine(kMaxTypedName);
    if (batch_name_.empty()) {
      console_.PrintLine(" HEADS.BAT Upgrade / Conversion SKIPPED....!");
      platform_.ReadingPause(2);
      return;
    }
  }
  const int error = plan_ != nullptr ? PlanBatchConversion() : ReplaceBatchFile();
  if (error != dos::kOk) {
    console_.PrintLine("       " + batch_name_ + " NOT converted, Error" + ConsoleNumber(error) +
                       "- it stays as it was.");
    StepFailed();
  }
}

int Upgrade::ReplaceBatchFile() {
  int error = ReplaceBatchFileFrom("");
  // A rename cannot move the text to another disk: it is written again
  // beside the batch file and renamed there.
  if (error == dos::kRenameAcrossDisks) error = ReplaceBatchFileFrom(FolderOfPath(batch_name_));
  Failed(error);
  return error;
}

int Upgrade::ReplaceBatchFileFrom(const std::string& folder) {
  TemporaryFile work(files_, BatchWorkName(folder));
  int error = WriteConvertedBatch(work);
  if (error == dos::kOk) error = work.PutInPlaceOf(batch_name_);
  return error;  // a work file that did not take its place goes with `work`
}

std::string Upgrade::BatchWorkName(const std::string& folder) {
  const std::string work = folder + std::string(kWorkFile);
  std::string work_host;
  std::string batch_host;
  if (files_.ToHost(work, &work_host) == dos::kOk &&
      files_.ToHost(batch_name_, &batch_host) == dos::kOk && work_host == batch_host)
    return folder + std::string(kOtherWorkFile);
  return work;
}

int Upgrade::WriteConvertedBatch(TemporaryFile& out_file) {
  std::unique_ptr<DosFile> in;
  std::unique_ptr<DosFile> out;
  if (int error = files_.OpenRead(batch_name_, &in)) return error;
  if (int error = files_.OpenWrite(out_file.name(), &out)) return error;
  out_file.Created();
  return WriteRestConverted(*in, *out, ConvertBatchLine);
}

std::string Upgrade::ReadTypedLine(std::size_t max_length) {
  // Where each typed character stands, so Backspace can blank it again
  // after the answer wrapped onto the next row or the window scrolled.
  struct Spot {
    int row;
    int col;
    std::uint64_t scrolls;
  };
  std::vector<Spot> spots;
  std::string text;
  bool wrap_waits = false;  // the last character landed in column 80
  for (;;) {
    const std::string key = platform_.keyboard.WaitKey();
    if (key == "\r") break;
    if (key == "\b") {
      if (text.empty()) continue;
      const Spot spot = spots.back();
      spots.pop_back();
      text.pop_back();
      const int row = spot.row - static_cast<int>(console_.screen().scrolls() - spot.scrolls);
      console_.Locate(row, spot.col);
      console_.Print(" ");
      console_.Locate(row, spot.col);
      wrap_waits = false;
      continue;
    }
    // Only printable characters; extended and control keys are ignored.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32 || text.size() >= max_length)
      continue;
    const int col = wrap_waits ? 1 : console_.col();
    console_.Print(key);
    spots.push_back({console_.row(), col, console_.screen().scrolls()});
    wrap_waits = col == Screen::kCols;
    text += key;
  }
  console_.NewLine();
  return std::string(TrimRight(TrimLeft(text)));
}

}  // namespace kalvo
