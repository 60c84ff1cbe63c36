// What klvupd3 converts: version-2 record lines, batch file lines and the
// names of version-2 files. A converted record has the version-3 fields,
// a converted batch line converts no further, and every new colour file name
// is a CONF*.COL name.
#include <string>

#include "common/board_file_names.h"
#include "fuzz_support.h"
#include "upgrade/heads_bat_line.h"
#include "upgrade/version2_config.h"

namespace {

using kalvo::fuzz::Check;

bool HoldsKalvo20(std::string_view line) {
  std::string upper(line);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper.find("KALVO20") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view text = kalvo::fuzz::AsText(data, size);
  kalvo::HeaderPathList paths;
  for (std::string_view line : kalvo::fuzz::SplitLines(text)) {
    const std::string record = kalvo::ConvertRecordLine(line);
    if (!line.empty() && line[0] != ';' && record != line) {
      Check(record.find(",000000000000,0,0,") != std::string::npos,
            "a converted record without its stamp and counts");
    }
    const std::string batch = kalvo::ConvertBatchLine(line);
    if (!HoldsKalvo20(batch)) {
      Check(kalvo::ConvertBatchLine(batch) == batch, "a converted batch line changes again");
    }
    kalvo::FolderOfPath(line);
    paths.AddHeaderPath(line);
    kalvo::HeaderSearchPath(line);
    kalvo::PaddedName(line);
    kalvo::version2::NewConfigFileName(line);
    kalvo::version2::IsHeaderFileName(line);
    kalvo::version2::NewHeaderFileName(line);
    // A short name may give no DOS name (the upgrade then keeps the file
    // as it is), but never one outside the version-3 colour files.
    const std::string colour = kalvo::version2::NewColourFileName(line);
    Check(colour.starts_with("CONF") && colour.ends_with(".COL"),
          "a colour file name outside CONF*.COL");
  }
  for (const std::string& entry : paths.Entries()) {
    Check(entry.find('|') == std::string::npos, "a header path entry holding its mark");
  }
  return 0;
}
