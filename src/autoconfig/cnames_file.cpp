/*
 * Turns PCBoard's conference and directory files into records for the configuration run. CNAMES is
 * read strictly forward, one block per call, and the conference number is just the count of blocks
 * read so far. A directory list is opened, counted, read by record number and closed, once per
 * conference.
 */
#include "autoconfig/cnames_file.h"

#include "autoconfig/config_lines.h"
#include "common/text_helpers.h"

namespace kalvo {

int CnamesFile::ReadConferenceRecord(ConferenceRecord* record) {
  *record = ConferenceRecord{};
  record->number = next_number_;
  record->text = ConferenceText(next_number_);
  std::string line;
  for (int n = 1; n <= kCnamesBlockLines; ++n) {
    int error = file_->ReadLine(&line);
    // A short last block: what is missing counts as empty lines.
    if (error == dos::kInputPastEnd) {
      line.clear();
    } else if (error != dos::kOk) {
      return error;
    }
    switch (n) {
      case 1:
        record->name = line;
        break;
      case 15:
        record->upload_path = line;
        break;
      case 30:
        record->menu_path = line;
        // Kept from conference 0 so that ConfigureConference can recognise later conferences
        // sharing the main board's menu.
        if (next_number_ == 0) main_menu_path_ = line;
        break;
      case 31:
        record->list_path = line;
        break;
      default:
        break;
    }
  }
  // Reached only after a whole block, so a failed read does not advance the number.
  ++next_number_;
  return dos::kOk;
}

DirListRecord DirListRecordFromBytes(std::string_view bytes) {
  // Line ends among the bytes are blanks, trimmed like the padding.
  const std::string record = OneLine(bytes);
  auto field = [&](std::size_t offset, std::size_t length) {
    if (offset >= record.size()) return std::string();
    return std::string(TrimRight(std::string_view(record).substr(offset, length)));
  };
  return DirListRecord{field(0, 30), field(60, 35)};
}

int DirList::OpenDirList(DosFiles& files, std::string_view path) {
  return files.OpenRead(path, &file_);
}

std::int64_t DirList::DirListCount() {
  // Integer division drops a partial record: 200 bytes count as 2.
  return file_->Size() / static_cast<std::int64_t>(kDirListRecordLength);
}

int DirList::ReadDirListRecord(std::int64_t number, DirListRecord* record) {
  std::string bytes;
  // Callers count from 1, the file from 0.
  if (int error = file_->ReadRecord(number - 1, kDirListRecordLength, &bytes)) return error;
  *record = DirListRecordFromBytes(bytes);
  return dos::kOk;
}

int DirList::CloseDirList() {
  if (file_ == nullptr) return dos::kOk;
  int error = file_->Close();
  file_.reset();
  return error;
}

}  // namespace kalvo
