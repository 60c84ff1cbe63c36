// Where kvbatch --quiet keeps what a program writes while it runs: a file
// in the temporary folder that has no name (it goes when it is closed, and
// a crash leaves nothing behind), so a program that prints a great deal
// costs disk space rather than memory. After the program ended, kvbatch
// looks at it and passes it on or drops it.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>

namespace kalvo {

class OutputSpool {
 public:
  /// Makes the file in $TMPDIR, else /tmp; ok() tells whether that worked,
  /// error() why not.
  OutputSpool();
  ~OutputSpool();
  OutputSpool(const OutputSpool&) = delete;
  OutputSpool& operator=(const OutputSpool&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  /// The descriptor a program writes to.
  int fd() const { return fd_; }

  /// How many bytes were written to it.
  off_t Size() const;
  /// Copies all of it to `out`, a block at a time. False when it could not
  /// be read back whole.
  bool CopyTo(std::ostream& out) const;

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace kalvo
