// What kvconfig reads of PCBoard's own files: the CNAMES file, one block of
// 33 lines per conference, and a conference's directory list file of
// 96-byte records. Both are only ever opened for shared reading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// The lines of one CNAMES block that kvconfig uses, with the block's
/// position (the conference number).
struct ConferenceRecord {
  int number = 0;
  std::string text;         ///< four digits ("0012")
  std::string name;         ///< line 1
  std::string upload_path;  ///< line 15: the upload DIR file
  std::string menu_path;    ///< line 30: the DIR menu file
  std::string list_path;    ///< line 31: the directory list file
};

inline constexpr int kCnamesBlockLines = 33;

/// The CNAMES file, open from the dialog that names it to the end of the
/// run.
class CnamesFile {
 public:
  explicit CnamesFile(std::unique_ptr<DosFile> file) : file_(std::move(file)) {}

  /// True when no text is left before the next block.
  bool AtEnd() { return file_->AtEnd(); }
  /// Reads the next block into `record`, numbered by its position. Lines
  /// missing at the end of the file read as empty lines. Returns 0 or the
  /// error of a failed read.
  int ReadConferenceRecord(ConferenceRecord* record);
  /// The first block's DIR menu path (empty before it was read).
  const std::string& main_menu_path() const { return main_menu_path_; }
  int Close() { return file_->Close(); }

 private:
  std::unique_ptr<DosFile> file_;
  int next_number_ = 0;
  std::string main_menu_path_;
};

/// One record of a directory list file, trailing blanks removed.
struct DirListRecord {
  std::string dir_path;     ///< bytes 0 to 29: the directory's DIR file
  std::string description;  ///< bytes 60 to 94
};

inline constexpr std::size_t kDirListRecordLength = 96;

/// The fields of one 96-byte record; a CR or LF among its bytes reads as a
/// blank.
DirListRecord DirListRecordFromBytes(std::string_view record);

/// A conference's directory list file.
class DirList {
 public:
  int OpenDirList(DosFiles& files, std::string_view path);
  /// Whole records in the file; a partial one at the end is not counted.
  std::int64_t DirListCount();
  /// Record `number`, from 1 to the count.
  int ReadDirListRecord(std::int64_t number, DirListRecord* record);
  int CloseDirList();

 private:
  std::unique_ptr<DosFile> file_;
};

}  // namespace kalvo
