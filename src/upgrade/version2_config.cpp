/*
 * Rewrites version-2 record lines, puts file names in order and collects the header paths that
 * step 3 later searches. The path list is kept as one string, which is both shown to the operator
 * and split again whenever entries are needed.
 */
#include "upgrade/version2_config.h"

#include <algorithm>

namespace kalvo {

namespace {

constexpr std::size_t kNameField = 12;
constexpr std::size_t kDescriptionWidth = 35;
constexpr std::string_view kFreshCounts = "000000000000,0,0,";

}  // namespace

// Only the first two commas divide the line, so a description may hold more: ",C:\DIR1,Games,
// misc" becomes "0,C:\DIR1,000000000000,0,0,Games, misc".
std::string ConvertRecordLine(std::string_view line) {
  if (line.starts_with(";")) return std::string(line);
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return std::string(line);
  const std::size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) return std::string(line);
  std::string number(line.substr(0, first));
  if (number.empty()) number = "0";
  const std::string_view dir_path = line.substr(first + 1, second - first - 1);
  const std::string_view description = line.substr(second + 1).substr(0, kDescriptionWidth);
  return number + "," + std::string(dir_path) + "," + std::string(kFreshCounts) +
         std::string(description);
}

std::string PaddedName(std::string_view name) {
  std::string padded(name);
  // Longer names are kept whole, not cut to the field.
  if (padded.size() < kNameField) padded.resize(kNameField, ' ');
  return padded;
}

void SortByPaddedName(std::vector<std::string>* names) {
  std::stable_sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) {
    return PaddedName(a) < PaddedName(b);
  });
}

void HeaderPathList::AddHeaderPath(std::string_view line2) {
  const std::size_t comma = line2.find(',');
  if (comma == std::string_view::npos) return;
  const std::string_view candidate = line2.substr(comma + 1);
  // The comparison is exact, so "E:\HDR" and "E:\HDR\" count as two entries.
  for (const std::string& entry : Entries()) {
    if (entry == candidate) return;
  }
  // The bar ends an entry instead of separating two, so an empty path is still listed: "|" gives
  // one empty entry, while empty text gives none.
  text_ += std::string(candidate) + "|";
}

std::vector<std::string> HeaderPathList::Entries() const {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (std::size_t bar; (bar = text_.find('|', start)) != std::string::npos; start = bar + 1) {
    entries.push_back(text_.substr(start, bar - start));
  }
  return entries;
}

std::string HeaderSearchPath(std::string_view entry) {
  std::string path(entry);
  // A backslash added to an empty entry would turn the current directory into the root.
  if (!path.empty() && !path.ends_with('\\')) path += '\\';
  return path;
}

}  // namespace kalvo
