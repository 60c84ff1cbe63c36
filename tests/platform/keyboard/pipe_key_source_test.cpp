// Keys from a pipe are taken one at a time, only when the program asks for
// one: what it does not use stays in the pipe for the next reader.
#include "platform/keyboard/pipe_key_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/keyboard/keys.h"

namespace kalvo {
namespace {

class PipeKeySourceTest : public ::testing::Test {
 protected:
  PipeKeySourceTest() {
    EXPECT_EQ(::pipe(fds_), 0);
    source_ = std::make_unique<PipeKeySource>(fds_[0]);
    keyboard_ = std::make_unique<Keyboard>(*source_);
  }
  ~PipeKeySourceTest() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }

  /// Writes the whole script at once, then closes the writing end.
  void Script(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  /// What is still in the pipe.
  std::string Left() {
    std::string rest;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) rest.append(buffer, n);
    return rest;
  }

  int fds_[2] = {-1, -1};
  std::unique_ptr<PipeKeySource> source_;
  std::unique_ptr<Keyboard> keyboard_;
};

TEST_F(PipeKeySourceTest, OnlyTheKeysWaitedForAreTakenFromThePipe) {
  Script(" 12\rREST");
  // Servicing between steps, a pause's look for a key and a flush read
  // nothing.
  keyboard_->ServiceNow();
  EXPECT_FALSE(keyboard_->KeyPending());
  keyboard_->Flush();
  EXPECT_EQ(keyboard_->WaitKey(), " ");
  EXPECT_EQ(keyboard_->WaitKey(), "1");
  EXPECT_EQ(keyboard_->WaitKey(), "2");
  EXPECT_EQ(keyboard_->WaitKey(), "\r");
  keyboard_->ServiceNow();
  EXPECT_EQ(Left(), "REST");
}

TEST_F(PipeKeySourceTest, AKeyOfSeveralBytesIsTakenWhole) {
  Script("\x1b[B\xc3\xa9" + std::string("\0H", 2) + "X");
  EXPECT_EQ(keyboard_->WaitKey(), keys::kDown);
  EXPECT_EQ(keyboard_->WaitKey(), "\x82");  // UTF-8 e acute as its CP437 byte
  EXPECT_EQ(keyboard_->WaitKey(), keys::kUp);
  EXPECT_EQ(Left(), "X");
}

TEST_F(PipeKeySourceTest, TheEndOfThePipeEndsAWait) {
  Script("a");
  EXPECT_EQ(keyboard_->WaitKey(), "a");
  EXPECT_THROW(keyboard_->WaitKey(), InputEnded);
}

}  // namespace
}  // namespace kalvo
