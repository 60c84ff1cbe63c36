#include "common/directory_record.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/basic_value.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

int DirectoryNumber(std::string_view text) {
  double value = std::round(BasicValue(text));
  // A number too large for any directory is kept in range rather than
  // overflowing; it still shows in the overflow form of its mask. Only a
  // value in range is converted (not a number counts as none).
  constexpr double kLimit = std::numeric_limits<int>::max() - 1000;
  if (std::isnan(value)) return 0;
  if (value > kLimit) return static_cast<int>(kLimit);
  if (value < -kLimit) return static_cast<int>(-kLimit);
  return static_cast<int>(value);
}

}  // namespace

bool ParseDirectoryRecord(std::string_view line, DirectoryRecord* record) {
  std::string_view fields[5];
  std::string_view rest = line;
  for (auto& field : fields) {
    std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
  }
  record->number = fields[0].empty() ? 0 : DirectoryNumber(fields[0]);
  record->dir_file.assign(fields[1]);
  record->stamp.assign(fields[2]);
  record->files = BasicValue(fields[3]);
  record->bytes = BasicValue(fields[4]);
  record->description.assign(rest.substr(0, kDescriptionWidth));
  return true;
}

void AppendRecordLine(std::string& line, const DirectoryRecord& record) {
  char number[16];
  line.append(number, std::to_chars(number, number + sizeof number, record.number).ptr);
  line += ',';
  line += record.dir_file;
  line += ',';
  line += record.stamp;
  line += ',';
  line += WholeNumberText(record.files);
  line += ',';
  line += WholeNumberText(record.bytes);
  line += ',';
  // The description cut or padded to its width, in place.
  const std::string_view description =
      std::string_view(record.description).substr(0, kDescriptionWidth);
  line += description;
  line.append(kDescriptionWidth - description.size(), ' ');
}

std::string BuildRecordLine(const DirectoryRecord& record) {
  std::string line;
  AppendRecordLine(line, record);
  return line;
}

}  // namespace kalvo
