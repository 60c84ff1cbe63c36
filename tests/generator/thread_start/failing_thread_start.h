// Thread starts that fail on chosen calls, for tests of a program that
// must go on when the system gives it fewer threads than it asked for.
#pragma once

#include <set>

namespace kalvo::testing {

/// From now on, the calls to pthread_create numbered in `calls` (the
/// first call after this one is 1) fail with EAGAIN, as when the process
/// is out of memory for a stack or at its limit of threads; every other
/// call starts its thread. An empty set lets every call through.
void FailThreadStarts(std::set<int> calls);

/// How many calls to pthread_create were made since FailThreadStarts, and
/// how many of them were failed.
int ThreadStartsTried();
int ThreadStartsFailed();

}  // namespace kalvo::testing
