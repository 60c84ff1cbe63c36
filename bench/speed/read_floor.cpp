// The physical floors of a scan, for the benchmark to compare with: the
// files named on the command line read through whole with `threads`
// threads, and nothing else ("read"), or with every line end counted as
// well ("count"). The files are cut into pieces of 4 MB that the threads
// take in turn and read with pread into a buffer of their own, so one large
// file gets every thread as 100 small files do. It prints the number of
// line ends (0 for "read"), which for "count" must equal `wc -l`. No error
// handling beyond stopping: a floor, not a program.
//
//     read_floor read|count THREADS FILE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr off_t kPieceBytes = 4 << 20;
constexpr std::size_t kReadBytes = 1 << 20;

struct Piece {
  int fd;
  off_t offset;
  off_t length;
};

// memchr, as wc -l finds line ends: the C library's widest loop.
long long CountLineEnds(const char* begin, const char* end) {
  long long lines = 0;
  for (const char* at = begin;
       (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at)
    ++lines;
  return lines;
}

long long ReadPieces(const std::vector<Piece>& pieces, std::atomic<std::size_t>& next, bool count) {
  std::vector<char> buffer(kReadBytes);
  long long lines = 0;
  for (std::size_t i = next++; i < pieces.size(); i = next++) {
    const Piece& piece = pieces[i];
    for (off_t done = 0; done < piece.length;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<off_t>(piece.length - done, kReadBytes));
      const ssize_t got = pread(piece.fd, buffer.data(), want, piece.offset + done);
      if (got <= 0) _exit(3);
      if (count) lines += CountLineEnds(buffer.data(), buffer.data() + got);
      done += got;
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: read_floor read|count THREADS FILE...\n");
    return 2;
  }
  const bool count = std::strcmp(argv[1], "count") == 0;
  const int threads = std::max(1, std::atoi(argv[2]));
  std::vector<Piece> pieces;
  for (int i = 3; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return 3;
    for (off_t offset = 0; offset < info.st_size; offset += kPieceBytes)
      pieces.push_back({fd, offset, std::min<off_t>(kPieceBytes, info.st_size - offset)});
  }
  std::atomic<std::size_t> next{0};
  std::vector<long long> lines(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] { lines[t] = ReadPieces(pieces, next, count); });
  long long total = 0;
  for (int t = 0; t < threads; ++t) {
    workers[t].join();
    total += lines[t];
  }
  std::printf("%lld\n", total);
  return 0;
}
