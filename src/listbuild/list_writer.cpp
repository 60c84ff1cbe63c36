#include "listbuild/list_writer.h"

namespace kalvo {

ListWriter::~ListWriter() {
  // A run that unwinds (Ctrl-C) leaves the old list. A second Ctrl-C
  // while cleaning up must not escape a destructor.
  try {
    Discard();
  } catch (...) {
  }
}

std::string ListWriter::TemporaryName(std::string_view name) { return std::string(name) + ".NEW"; }

int ListWriter::Open(DosFiles& files, std::string_view name) {
  if (buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  error_reported_ = false;
  files_ = &files;
  name_ = std::string(name);
  if (files.FileExists(name)) {
    // Opened for appending, which changes nothing, the old list shows
    // whether another program holds it or it may not be written.
    std::unique_ptr<DosFile> old_list;
    if (int error = files.OpenAppend(name, &old_list)) return error;
    if (int error = old_list->Close()) return error;
  }
  return files.OpenWrite(TemporaryName(name), &file_);
}

int ListWriter::Flush() {
  if (file_ == nullptr || used_ == 0) return 0;
  int error = file_->Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
  if (error != 0) error_reported_ = true;
  return error;
}

int ListWriter::WriteDirect(std::string_view text, std::size_t blank_at,
                            std::string_view line_end) {
  int error = Flush();
  if (file_ == nullptr) return error;
  // Handed over as they stand, with no copy: a long line comes in pieces
  // of a megabyte.
  int direct = 0;
  if (blank_at < text.size()) {
    direct = file_->Write(text.substr(0, blank_at));
    if (direct == 0) direct = file_->Write(" ");
    text.remove_prefix(blank_at + 1);
  }
  if (direct == 0) direct = file_->Write(text);
  if (direct == 0 && !line_end.empty()) direct = file_->Write(line_end);
  if (direct != 0) error_reported_ = true;
  return error != 0 ? error : direct;
}

int ListWriter::LineAfterFlush(std::string_view text, std::size_t blank_at) {
  if (text.size() + 2 > kBufferSize) return WriteDirect(text, blank_at, "\r\n");
  int error = Flush();
  int later = Line(text, blank_at);  // there is room now
  return error != 0 ? error : later;
}

int ListWriter::Part(std::string_view text, std::size_t blank_at) {
  return WriteDirect(text, blank_at, {});
}

int ListWriter::Commit(bool* replaced) {
  *replaced = false;
  if (file_ == nullptr) return 0;
  int error = Flush();
  int close_error = file_->Commit();
  if (int last = file_->Close(); close_error == 0) close_error = last;
  file_.reset();
  // The file reports its first failure again on closing; say it only once.
  if (error == 0 && !error_reported_) error = close_error;
  const std::string temporary = TemporaryName(name_);
  if (error == 0 && close_error == 0 && !error_reported_) {
    error = files_->Replace(temporary, name_);
    *replaced = error == 0;
  }
  if (!*replaced) files_->Delete(temporary);
  return error;
}

void ListWriter::Discard() {
  if (file_ == nullptr) return;
  file_.reset();
  files_->Delete(TemporaryName(name_));
}

}  // namespace kalvo
