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
  if (buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  error_reported_ = false;
  return files.OpenWrite(name, &file_);
}

int ListWriter::Flush() {
  if (file_ == nullptr || used_ == 0) return 0;
  int error = file_->Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
  if (error != 0) error_reported_ = true;
  return error;
}

int ListWriter::LineAfterFlush(std::string_view text, std::size_t blank_at) {
  int error = Flush();
  if (text.size() + 2 <= kBufferSize) {
    int later = Line(text, blank_at);  // there is room now
    return error != 0 ? error : later;
  }
  std::string line(text);
  if (blank_at < line.size()) line[blank_at] = ' ';
  line += "\r\n";
  int direct = file_ != nullptr ? file_->Write(line) : 0;
  if (direct != 0) error_reported_ = true;
  return error != 0 ? error : direct;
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
