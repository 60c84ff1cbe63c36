// Files closed on a thread of their own. The last close of a file that
// another took the place of frees its blocks and its inode, which on a
// journalling file system costs more than writing a small file anew; a
// forced run replaces hundreds of header files, and nothing waits for
// those closes: the file has no name any more, so its lock keeps no one
// out.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dos/dos_files.h"

namespace kalvo {

class BackgroundClose {
 public:
  BackgroundClose() = default;
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;
  ~BackgroundClose() { Drain(); }

  /// Closes `file` soon. It must need no more than its close: nothing
  /// buffered to write, no error to report.
  void Add(std::unique_ptr<DosFile> file);
  /// Returns once every file handed over is closed.
  void Drain();

 private:
  void CloseFiles();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<DosFile>> queue_;
  bool draining_ = false;
  std::thread thread_;
};

}  // namespace kalvo
