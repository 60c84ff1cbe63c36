// Step 1: every version-2 configuration file of the current directory
// becomes a version-3 file; the old one goes only once the new one is
// whole on the disk.
#include <algorithm>

#include "common/board_file_names.h"
#include "common/temporary_file.h"
#include "common/text_helpers.h"
#include "upgrade/converted_copy.h"
#include "upgrade/upgrade.h"

namespace kalvo {

void Upgrade::FindV2ConfigFiles() {
  std::vector<DirEntry> found;
  // No file found is an empty list; the step tells when it is asked for.
  Failed(files_.FindFiles(version2::kConfigFilePattern, &found));
  for (const DirEntry& entry : found) v2_files_.push_back(UpperAscii(entry.name));
  SortByPaddedName(&v2_files_);
}

void Upgrade::ConvertConfigFiles() {
  if (v2_files_.empty()) AbortScreen();
  for (auto it = v2_files_.begin(); it != v2_files_.end(); ++it) {
    const std::string& name = *it;
    const std::string v3_name = version2::NewConfigFileName(name);
    console_.Print("Converting ->" + PaddedName(name) + " to ->" + v3_name + " .....");
    // A short name's new one can be another version-2 file still to come
    // (CONF.CFG becomes CONF0.CFG): it is not written over.
    const bool waiting = std::find(it + 1, v2_files_.end(), v3_name) != v2_files_.end();
    const int error = waiting            ? dos::kFileExists
                      : plan_ != nullptr ? PlanConfigConversion(name, v3_name)
                                         : ConvertConfigFile(name, v3_name);
    if (error == dos::kOk) {
      console_.PrintLine(" Done \xAD ");
    } else {
      console_.PrintLine(" Error" + ConsoleNumber(error));
      StepFailed();
    }
  }
  ContinuePrompt();
}

void Upgrade::AbortScreen() {
  console_.ClearWindow();
  console_.Locate(11, 13);
  console_.SetColor(6, 0);
  console_.PrintLine("ERROR! No CONFxxx.CFG files Found in current Directory!!");
  console_.PrintLine(" ");
  console_.LineAt(13, "This program MUST be run from the same DOS directory ");
  console_.LineAt(13, "where your CONFxxx.CFG files are located! [\\KALVO\\] !");
  console_.SetColor(14, 0);
  console_.LineAt(13, "             PROGRAM ABORTING.....");
  platform_.sound.Beep();
  platform_.ReadingPause(10);
  StepFailed();
  EndOfProgram();
}

int Upgrade::ConvertConfigFile(const std::string& v2_name, const std::string& v3_name) {
  // Written under a name of its own beside the final one and renamed into
  // place, so a failure never leaves a part of it.
  std::string line2;
  {
    TemporaryFile work(files_, TemporaryNameOf(v3_name));
    int error = WriteConvertedConfig(v2_name, work, &line2);
    if (error == dos::kOk) error = work.PutInPlaceOf(v3_name);
    if (Failed(error)) return error;  // the work file goes with `work`
  }
  // From here the version-3 file is whole: its header files are renamed in
  // step 3 even when the old file cannot be deleted.
  header_paths_.AddHeaderPath(line2);
  const int error = files_.Delete(v2_name);
  Failed(error);
  return error;
}

int Upgrade::WriteConvertedConfig(const std::string& v2_name, TemporaryFile& out_file,
                                  std::string* line2) {
  std::unique_ptr<DosFile> in;
  std::unique_ptr<DosFile> out;
  if (int error = files_.OpenRead(v2_name, &in)) return error;
  if (int error = files_.OpenWrite(out_file.name(), &out)) return error;
  out_file.Created();
  std::string line;
  // Lines 1 and 2 are copied as they stand; a file without them is no
  // configuration file.
  if (int error = ReadWholeLine(*in, &line)) return error;
  if (int error = out->WriteLine(line)) return error;
  if (int error = ReadWholeLine(*in, line2)) return error;
  if (int error = out->WriteLine(*line2)) return error;
  return WriteRestConverted(*in, *out, ConvertRecordLine);
}

}  // namespace kalvo
