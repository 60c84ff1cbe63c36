// The least a list builder does, for the benchmark to compare with: the
// files named on the command line copied into one, each line found with
// memchr, a heading line after every 60 lines, through a 64 KB read buffer
// and a 128 KB write buffer, the result written under a temporary name and
// renamed into place. None of the list's rules, no error handling beyond
// stopping: a floor, not a program.
//
//     copy_floor OUT FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
constexpr std::size_t kWriteBytes = 128 * 1024;
constexpr int kPageLines = 60;
const char kHeading[] =
    "\f The Benchmark BBS                                                        Pg   1\r\n";

struct Output {
  int fd;
  std::vector<char> buffer = std::vector<char>(kWriteBytes);
  std::size_t used = 0;

  void Add(const char* bytes, std::size_t length) {
    if (used + length > buffer.size()) Flush();
    if (length > buffer.size()) {
      if (write(fd, bytes, length) != static_cast<ssize_t>(length)) _exit(3);
      return;
    }
    std::memcpy(buffer.data() + used, bytes, length);
    used += length;
  }
  void Flush() {
    if (used != 0 && write(fd, buffer.data(), used) != static_cast<ssize_t>(used)) _exit(3);
    used = 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_floor OUT FILE...\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string temporary = out + ".NEW";
  Output output{open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (output.fd < 0) return 1;
  std::vector<char> input(kReadBytes);
  int lines = 0;
  for (int i = 2; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    std::size_t kept = 0;  // bytes of a line not ended yet, at the buffer's start
    for (;;) {
      const ssize_t got = read(fd, input.data() + kept, input.size() - kept);
      if (got < 0) return 1;
      const char* begin = input.data();
      const char* end = begin + kept + got;
      const char* run = begin;
      for (const char* p = begin;;) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (lf == nullptr) break;
        p = lf + 1;
        if (++lines == kPageLines) {
          lines = 0;
          output.Add(run, p - run);
          output.Add(kHeading, sizeof kHeading - 1);
          run = p;
        }
      }
      if (got == 0) {
        output.Add(run, end - run);
        break;
      }
      // The lines up to the last line end go out; the rest waits.
      const char* last_end = run;
      for (const char* q = end; q != run; --q) {
        if (q[-1] == '\n') {
          last_end = q;
          break;
        }
      }
      output.Add(run, last_end - run);
      kept = end - last_end;
      if (kept == input.size()) {  // a line longer than the buffer goes out as it is
        output.Add(last_end, kept);
        kept = 0;
      } else {
        std::memmove(input.data(), last_end, kept);
      }
    }
    close(fd);
  }
  output.Flush();
  if (close(output.fd) != 0 || rename(temporary.c_str(), out.c_str()) != 0) return 1;
  return 0;
}
