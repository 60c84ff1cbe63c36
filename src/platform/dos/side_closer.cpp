/*
 * Queues descriptors in waiting_ under mutex_ for one worker thread, which swaps out the whole
 * batch and closes it with the lock released, so Close never waits for a running ::close.
 */
#include "platform/dos/side_closer.h"

#include <unistd.h>

namespace kalvo {

SideCloser::~SideCloser() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
  for (int fd : waiting_) ::close(fd);
}

void SideCloser::Close(int fd) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(fd);
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void SideCloser::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    // Empty here means stopping_ is set; a non-empty queue is still closed first.
    if (waiting_.empty()) return;
    std::vector<int> now;
    now.swap(waiting_);
    lock.unlock();
    for (int fd : now) ::close(fd);
    lock.lock();
  }
}

}  // namespace kalvo
