// What kvconfig reads of PCBoard's files and of its own listing: the
// CNAMES blocks, 96-byte directory list records, the lines of the
// configuration file listing and the option answer. Every block is read
// whole, fields keep their bounds, and only configuration file names come
// out of the listing.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "autoconfig/cnames_file.h"
#include "autoconfig/heads_bat.h"
#include "fuzz_support.h"
#include "platform/dos/dos_files.h"

namespace {

using kalvo::fuzz::Check;

void ReadCnames(std::string_view bytes) {
  static const std::string folder = std::string(kalvo::fuzz::ScratchRoot()) + "/kalvo-fuzz-cnames";
  static const bool made = [] {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error;
  }();
  Check(made, "no scratch folder");
  { std::ofstream(folder + "/CNAMES", std::ios::binary | std::ios::trunc) << bytes; }
  kalvo::DosFiles files(folder);
  std::unique_ptr<kalvo::DosFile> file;
  if (files.OpenRead("CNAMES", &file) != 0) return;
  kalvo::CnamesFile cnames(std::move(file));
  // A block takes at least one byte of the file, so the loop ends.
  for (int expected = 0; !cnames.AtEnd() && expected <= static_cast<int>(bytes.size());
       ++expected) {
    kalvo::ConferenceRecord record;
    if (cnames.ReadConferenceRecord(&record) != 0) break;
    Check(record.number == expected, "a block numbered out of order");
    Check(record.text.size() == 4, "a conference text that is not four digits");
  }
  cnames.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view text = kalvo::fuzz::AsText(data, size);
  ReadCnames(text);
  for (std::size_t at = 0; at + kalvo::kDirListRecordLength <= text.size();
       at += kalvo::kDirListRecordLength) {
    kalvo::DirListRecord record =
        kalvo::DirListRecordFromBytes(text.substr(at, kalvo::kDirListRecordLength));
    Check(record.dir_path.size() <= 30, "a DIR path longer than its field");
    Check(record.description.size() <= 35, "a description longer than its field");
    Check(record.dir_path.empty() || record.dir_path.back() != ' ', "a DIR path with blanks left");
  }
  for (std::string_view line : kalvo::fuzz::SplitLines(text)) {
    if (std::optional<std::string> name = kalvo::ListedConfigName(line)) {
      Check(name->size() == 8 && name->starts_with("CONF"), "a listed name that is not CONFnnnn");
    }
    kalvo::OptionAnswer answer = kalvo::CheckOptionAnswer(line);
    (void)answer;
  }
  return 0;
}
