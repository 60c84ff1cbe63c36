#include "listbuild/list_writer.h"

namespace kalvo {

ListWriter::~ListWriter() {
  // A run that unwinds (Ctrl-C) keeps what it wrote, as an abort does.
  // A second Ctrl-C while closing must not escape a destructor.
  try {
    if (file_ != nullptr) Close();
  } catch (...) {
  }
}

int ListWriter::Open(DosFiles& files, std::string_view name) {
  buffer_.clear();
  buffer_.reserve(kBufferSize + 4096);
  error_reported_ = false;
  return files.OpenWrite(name, &file_);
}

int ListWriter::Flush() {
  if (file_ == nullptr || buffer_.empty()) return 0;
  int error = file_->Write(buffer_);
  buffer_.clear();
  if (error != 0) error_reported_ = true;
  return error;
}

int ListWriter::Close() {
  if (file_ == nullptr) return 0;
  int error = Flush();
  int close_error = file_->Close();
  file_.reset();
  // The file reports its first failure again on closing; say it only once.
  if (error == 0 && !error_reported_) error = close_error;
  return error;
}

}  // namespace kalvo
