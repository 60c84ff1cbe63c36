#include "viewer/view_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

class ViewFilesTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  DosFiles files_{dir_.path()};
};

/// An output that other threads can wait on, or one that fails every
/// write, as a pipe does once its reader has gone.
class TestOutput : public std::streambuf {
 public:
  explicit TestOutput(bool closed = false) : closed_(closed) {}

  bool WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return text_.find(text) != std::string::npos; });
  }
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (closed_) return 0;
    std::lock_guard lock(mutex_);
    text_.append(bytes, static_cast<size_t>(count));
    arrived_.notify_all();
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  bool closed_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string text_;
};

TEST_F(ViewFilesTest, AMissingFileIsReportedAndTheOthersAreShown) {
  std::string first = dir_.Put("DIR1", "@X1Fone\r\n");
  std::string last = dir_.Put("KLV0000.001", "three");
  dir_.MakeFolder("HEADS");
  dir_.MakeFolder("\x1b[2JX");
  std::ostringstream out, err;

  int status = ViewFiles(files_, {first, dir_ / "MISSING", dir_ / "HEADS", dir_ / "\x1b[2JX", last},
                         RenderMode::kPlain, out, err);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "one\nthree\n");
  EXPECT_EQ(err.str(), "kvview: " + dir_.path() + "/MISSING: No such file or directory\nkvview: " +
                           dir_.path() + "/HEADS: Is a directory\nkvview: " + dir_.path() +
                           "/<0x1B>[2JX: Is a directory\n")
      << "a control byte in a name reaches the terminal escaped";
}

// A name that is not there as given is looked up as every program of the
// suite looks up a DOS path: through the drives of DRIVES.CFG, relative to
// the current folder, without regard to case.
TEST_F(ViewFilesTest, ADosPathOrANameInAnotherCaseFindsTheFile) {
  dir_.Put("PCB/GEN/DIR0012", "menu\r\n");
  files_.MapDrive('C', dir_.path());
  struct Case {
    std::string name;
    std::string out;
    std::string err;
  } cases[] = {
      {"C:\\PCB\\GEN\\DIR0012", "menu\n", ""},
      {"c:\\pcb\\gen\\dir0012", "menu\n", ""},
      {"pcb/gen/dir0012", "menu\n", ""},
      {"PCB\\GEN\\DIR0012", "menu\n", ""},
      {dir_ / "PCB/GEN/DIR0012", "menu\n", ""},
      {"C:\\PCB\\GEN\\DIR0099", "",
       "kvview: C:\\PCB\\GEN\\DIR0099 (Linux path " + dir_ / "PCB/GEN/DIR0099" +
           "): No such file or directory\n"},
      {"D:\\PCB\\DIR0012", "",
       "kvview: D:\\PCB\\DIR0012: drive D: is not mapped: no DRIVES.CFG found (looked in " +
           dir_.path() + ")\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    int status = ViewFiles(files_, {c.name}, RenderMode::kPlain, out, err);
    EXPECT_EQ(status, c.err.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(out.str(), c.out) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
  }
  // With a DRIVES.CFG, the drive is missing from that file.
  dir_.Put("DRIVES.CFG", "C:=" + dir_.path() + "\r\n");
  DosFiles with_config(dir_.path());
  ASSERT_TRUE(with_config.LoadDriveConfig());
  std::ostringstream out, err;
  EXPECT_EQ(ViewFiles(with_config, {"D:\\PCB\\DIR0012"}, RenderMode::kPlain, out, err), 1);
  EXPECT_EQ(err.str(),
            "kvview: D:\\PCB\\DIR0012: drive D: is not mapped in " + dir_ / "DRIVES.CFG" + "\n");
}

// A long list file is shown as it is read, not after it has all been read
// into memory: the first line is out while the rest is still to come.
TEST_F(ViewFilesTest, ShowsAFileAsItIsRead) {
  std::string fifo = dir_ / "LIST";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TestOutput shown;
  std::ostream out(&shown);
  std::ostringstream err;
  bool first_line_before_the_end = false;
  int fd = open(fifo.c_str(), O_RDWR);  // a writer from now on, without waiting for a reader
  ASSERT_GE(fd, 0);
  std::thread writer([&] {
    EXPECT_EQ(write(fd, "@X1Ffirst line\r\n", 16), 16);
    first_line_before_the_end = shown.WaitFor("first");
    EXPECT_EQ(write(fd, "last\r\n", 6), 6);
    close(fd);
  });

  int status = ViewFiles(files_, {fifo}, RenderMode::kPlain, out, err);
  writer.join();

  EXPECT_TRUE(first_line_before_the_end);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown.Text(), "first line\nlast\n");
}

// A named pipe that no program writes to is shown as empty: the run goes on
// with the next file instead of waiting for ever.
TEST_F(ViewFilesTest, APipeWithoutAWriterDoesNotHangTheRun) {
  std::string fifo = dir_ / "PIPE";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string next = dir_.Put("DIR1", "next\r\n");
  std::ostringstream out, err;

  auto run = std::async(std::launch::async, [&] {
    return ViewFiles(files_, {fifo, next}, RenderMode::kPlain, out, err);
  });
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the run go on
    ADD_FAILURE() << "the run waits for a writer";
  }

  EXPECT_EQ(run.get(), 0);
  EXPECT_EQ(out.str(), "next\n");
  EXPECT_EQ(err.str(), "");
}

// Once nobody reads the output (a pipe closed by "| head -1" when the
// broken-pipe signal is ignored), the run stops with one message instead of
// reading the other files and reporting each of them.
TEST_F(ViewFilesTest, AClosedOutputStopsTheRunWithOneMessage) {
  std::string first = dir_.Put("DIR1", "one\r\n");
  TestOutput closed(true);
  std::ostream out(&closed);
  std::ostringstream err;

  int status = ViewFiles(files_, {first, dir_ / "MISSING", first}, RenderMode::kPlain, out, err);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "kvview: write error on standard output\n");
}

TEST_F(ViewFilesTest, NoFileNamedShowsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(ViewFiles(files_, {}, RenderMode::kColour, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("Usage: kvview FILE..."), std::string::npos);
}

// The program itself, with its output in a pipe: plain text, no escape
// codes, and the status of a missing file.
TEST_F(ViewFilesTest, TheProgramPrintsPlainTextIntoAPipe) {
  std::string menu = dir_.Put("DIR", "@X00@X07@CLS@@XFF@X1F\xC9\xCD\xBB@X07\r\n\x1A");
  const ProgramEnd end = RunProgram(ProgramStart({KVVIEW_PATH, menu, dir_ / "NONE"}).ErrorsApart());
  const std::string out = end.output;
  const int status = end.status;

  EXPECT_EQ(out, "╔═╗\n");
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(status, 1);
}

// The program with its output in a pipe that is closed early, as by
// "kvview big | head -c 10": the documented message, once, and status 1,
// not an end by the broken-pipe signal.
TEST_F(ViewFilesTest, TheProgramReportsAClosedPipeOnce) {
  std::string big = dir_.Put("BIG", std::string(4 << 20, 'x') + "\r\n");
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  std::string first;
  const ProgramEnd end =
      RunProgram(ProgramStart({KVVIEW_PATH, big}).OutputTo(out[1]).WhileRunning([&](pid_t) {
        close(out[1]);
        char bytes[10];
        std::size_t got = 0;
        while (got < sizeof bytes) {
          ssize_t n = read(out[0], bytes + got, sizeof bytes - got);
          if (n <= 0) break;
          got += static_cast<std::size_t>(n);
        }
        first.assign(bytes, got);
        close(out[0]);
      }));
  EXPECT_EQ(first, "xxxxxxxxxx");
  ASSERT_TRUE(end.ExitedByItself()) << "ended by signal " << end.signal << end.why_not;
  EXPECT_EQ(end.status, 1);
  const std::string messages = end.errors;
  EXPECT_EQ(messages, "kvview: write error on standard output\n");
}

}  // namespace
}  // namespace kalvo
