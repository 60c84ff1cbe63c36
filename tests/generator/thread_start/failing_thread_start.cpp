// This executable's own pthread_create. A program's symbols come before
// the C library's, so std::thread (in libstdc++) calls this one: it fails
// the calls a test chose and hands every other one on to the next
// pthread_create in the lookup order, the C library's or, in the
// sanitizer build, the address sanitizer's, which wraps the C library's.
// It lets a test make a thread start fail without any hook in the product.
#include "failing_thread_start.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kalvo::testing {
namespace {

std::mutex mutex;
std::set<int> failing;
int tried = 0;
int failed = 0;

/// True when the call now being made is one to fail.
bool CountCall() {
  std::lock_guard<std::mutex> lock(mutex);
  ++tried;
  if (!failing.contains(tried)) return false;
  ++failed;
  return true;
}

}  // namespace

void FailThreadStarts(std::set<int> calls) {
  std::lock_guard<std::mutex> lock(mutex);
  failing = std::move(calls);
  tried = 0;
  failed = 0;
}

int ThreadStartsTried() {
  std::lock_guard<std::mutex> lock(mutex);
  return tried;
}

int ThreadStartsFailed() {
  std::lock_guard<std::mutex> lock(mutex);
  return failed;
}

}  // namespace kalvo::testing

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create next = [] {
    auto found = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (found == nullptr) {
      std::fputs("failing_thread_start: no pthread_create after this one\n", stderr);
      std::abort();
    }
    return found;
  }();
  if (kalvo::testing::CountCall()) return EAGAIN;
  return next(thread, attr, start, arg);
}
