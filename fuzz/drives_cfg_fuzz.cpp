// DRIVES.CFG, read at every program's start, and the DOS paths that the
// drives it maps then translate: the first line that is no mapping (";"
// first) is taken as a path to look up. The folder the file lies in holds
// PCB\GEN, so mappings such as "C:=/dev/shm/kalvo-fuzz-drives" find
// something.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/dos/dos_files.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    // A fixed name, so that seeds can map a drive onto it.
    const std::filesystem::path made = "/dev/shm/kalvo-fuzz-drives";
    std::filesystem::create_directories(made / "PCB" / "GEN");
    std::ofstream(made / "PCB" / "GEN" / "DIR0012") << "x";
    return made.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::string_view text = kalvo::fuzz::AsText(data, size);
  {
    std::ofstream out(Folder() + "/DRIVES.CFG", std::ios::binary | std::ios::trunc);
    out << text;
  }
  kalvo::DosFiles files(Folder());
  if (!files.LoadDriveConfig()) {
    kalvo::fuzz::Check(!files.error().empty(), "a refused DRIVES.CFG without a message");
    return 0;
  }
  std::string path = "C:\\PCB\\GEN\\DIR0012";
  for (std::string_view line : kalvo::fuzz::SplitLines(text)) {
    if (!line.empty() && line[0] == ';') path.assign(line.substr(1));
  }
  std::string host;
  if (files.ToHost(path, &host) == 0) files.ToDos(host);
  files.ToDos(Folder());
  files.CurrentDirectory();
  return 0;
}
