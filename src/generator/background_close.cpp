// The thread that closes the files handed to it, started with the first.
#include "generator/background_close.h"

namespace kalvo {

void BackgroundClose::Add(std::unique_ptr<DosFile> file) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(file));
  }
  // A new thread needs no wake-up, since its wait tests the queue first. After Drain has joined
  // it, the next Add starts another.
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { CloseFiles(); });
  } else {
    wake_.notify_one();
  }
}

void BackgroundClose::Drain() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    draining_ = true;
  }
  wake_.notify_one();
  thread_.join();
  draining_ = false;
}

void BackgroundClose::CloseFiles() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return draining_ || !queue_.empty(); });
    // Empty here means draining, so queued files are closed before the thread ends.
    if (queue_.empty()) return;
    std::unique_ptr<DosFile> file = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // Closed with the mutex released, so Add need not wait for it.
    file.reset();
    lock.lock();
  }
}

}  // namespace kalvo
