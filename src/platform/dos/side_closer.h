// Closes files on a thread of its own. Closing the last reference to a
// file that has lost its last name frees its blocks, which takes a file
// system a few milliseconds per megabyte: a run that replaces many large
// files (the inserter's DIR backups) need not wait for that.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kalvo {

class SideCloser {
 public:
  SideCloser() = default;
  SideCloser(const SideCloser&) = delete;
  SideCloser& operator=(const SideCloser&) = delete;
  /// Closes what is still waiting, and ends the thread.
  ~SideCloser();

  /// Takes `fd` over and closes it soon; the thread starts on the first.
  void Close(int fd);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> waiting_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace kalvo
