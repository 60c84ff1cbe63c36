// The DIR scan's line reading: a file read through the file layer's fast
// loop (ReadBufferedLines, then ReadLineView for what it leaves), and again
// through ReadLine, gives the lines a plain split gives; and the block copy
// of the rest of a file (CopyLinesTo, the DIR file rewrite) writes those
// lines, each with CR LF. The first byte
// chooses whether the input follows some 64 KB of filler lines (one in 16), so that its
// lines cross the end of the first read block.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos/buffered_lines.h"
#include "platform/dos/dos_files.h"

namespace {

using kalvo::fuzz::Check;

// A folder of its own, removed at exit (a plain array: it outlives every
// static object the exit handler could meet destroyed).
char folder_name[64];

const std::string& Folder() {
  static const std::string folder = [] {
    std::snprintf(folder_name, sizeof folder_name, "%s/kalvo-fuzz-scan.XXXXXX",
                  kalvo::fuzz::ScratchRoot());
    Check(::mkdtemp(folder_name) != nullptr, "no temporary folder");
    std::atexit([] {
      for (const char* name : {"/SCAN.DIR", "/COPY.DIR"}) {
        std::string file = std::string(folder_name) + name;
        ::unlink(file.c_str());
      }
      ::rmdir(folder_name);
    });
    return std::string(folder_name);
  }();
  return folder;
}

// Filler lines of 1000 bytes: few lines, so the run's time goes to the
// input's own.
const std::string kFillerLine = std::string(998, 'x') + "\r\n";

// The file, and the lines a plain split gives, as documented: they end at
// CR LF, a lone CR, a lone LF or the end of the file; a Ctrl-Z that is the
// file's last byte is no text. The filler's whole lines are known without
// a split.
std::string FileBytes(const unsigned char* data, std::size_t size,
                      std::vector<std::string>* lines) {
  lines->clear();
  if (size == 0) return "";
  std::string filler;
  if ((data[0] & 15) == 1) {
    // Cut anywhere from 100 bytes before the end of the first 64 KB block
    // to 155 after it.
    const std::size_t length = 64 * 1024 - 100 + (size > 1 ? data[1] : 0);
    while (filler.size() + kFillerLine.size() <= length) {
      filler += kFillerLine;
      lines->push_back(kFillerLine.substr(0, kFillerLine.size() - 2));
    }
    const std::size_t whole = filler.size();
    filler.append(kFillerLine, 0, length - whole);
    filler.erase(0, whole);
  }
  std::string tail = filler + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes(lines->size() * kFillerLine.size(), '\0');
  for (std::size_t i = 0; i < lines->size(); ++i)
    bytes.replace(i * kFillerLine.size(), kFillerLine.size(), kFillerLine);
  bytes += tail;
  if (!tail.empty() && tail.back() == '\x1A') tail.pop_back();
  for (std::string_view line : kalvo::fuzz::SplitLines(tail)) lines->emplace_back(line);
  return bytes;
}

std::vector<std::string> FastLines(kalvo::DosFiles& files) {
  std::unique_ptr<kalvo::DosFile> file;
  Check(files.OpenRead("SCAN.DIR", &file) == 0, "the file does not open");
  std::vector<std::string> lines;
  for (;;) {
    file->ReadBufferedLines([&](std::string_view line) { lines.emplace_back(line); });
    std::string_view line;
    int error = file->ReadLineView(&line);
    if (error == kalvo::dos::kInputPastEnd) break;
    Check(error == 0, "a read error");
    lines.emplace_back(line);
  }
  Check(file->AtEnd(), "not at the end after the last line");
  return lines;
}

std::vector<std::string> SlowLines(kalvo::DosFiles& files) {
  std::unique_ptr<kalvo::DosFile> file;
  Check(files.OpenRead("SCAN.DIR", &file) == 0, "the file does not open");
  std::vector<std::string> lines;
  std::string line;
  while (!file->AtEnd()) {
    Check(file->ReadLine(&line) == 0, "ReadLine fails before AtEnd");
    lines.push_back(line);
  }
  Check(file->ReadLine(&line) == kalvo::dos::kInputPastEnd, "a line after AtEnd");
  return lines;
}

// The file as CopyLinesTo writes it after `skip` lines were read one by
// one, as the rewrite reads the header lines before copying the rest.
std::string CopiedBytes(kalvo::DosFiles& files, std::size_t skip) {
  std::unique_ptr<kalvo::DosFile> in;
  std::unique_ptr<kalvo::DosFile> out;
  Check(files.OpenRead("SCAN.DIR", &in) == 0, "the file does not open");
  std::string line;
  for (std::size_t i = 0; i < skip && !in->AtEnd(); ++i)
    Check(in->ReadLine(&line) == 0, "ReadLine fails before AtEnd");
  Check(files.OpenWrite("COPY.DIR", &out) == 0, "the copy does not open");
  Check(in->CopyLinesTo(*out) == 0, "the copy fails");
  Check(out->Close() == 0, "the copy does not close");
  std::ifstream copied(Folder() + "/COPY.DIR", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(copied), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::vector<std::string> expected;
  const std::string bytes = FileBytes(data, size, &expected);
  {
    std::ofstream out(Folder() + "/SCAN.DIR", std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static kalvo::DosFiles files(Folder());
  Check(FastLines(files) == expected, "the fast loop splits otherwise");
  Check(SlowLines(files) == expected, "ReadLine splits otherwise");
  const std::size_t skip = size > 2 ? data[2] % 4 : 0;
  std::string copy;
  for (std::size_t i = skip; i < expected.size(); ++i) copy += expected[i] + "\r\n";
  Check(CopiedBytes(files, skip) == copy, "the block copy writes otherwise");
  return 0;
}
