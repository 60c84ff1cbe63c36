#include "listbuild/list_writer.h"

#include <algorithm>

#include "listbuild/list_utf8.h"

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

int ListWriter::Open(DosFiles& files, std::string_view name, bool utf8) {
  if (buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kBufferSize);
  utf8_ = utf8;
  if (utf8_ && utf8_buffer_ == nullptr) {
    utf8_buffer_ = std::make_unique<char[]>(kMaxUtf8BytesPerListByte * kBufferSize);
  }
  used_ = 0;
  run_begin_ = run_end_ = nullptr;
  run_blanks_ = 0;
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

int ListWriter::EndRun() {
  const char* from = run_begin_;
  const std::size_t length = static_cast<std::size_t>(run_end_ - run_begin_);
  const std::size_t blanks = run_blanks_;
  run_begin_ = run_end_ = nullptr;
  run_blanks_ = 0;
  // The buffer is filled to the last byte before it goes out, so every
  // write but the last is a whole buffer.
  int error = 0;
  std::size_t next_blank = 0;
  for (std::size_t done = 0; done < length;) {
    if (used_ == kBufferSize) {
      if (int failed = WriteBuffer(); error == 0) error = failed;
    }
    const std::size_t take = std::min(kBufferSize - used_, length - done);
    char* to = buffer_.get() + used_;
    std::memcpy(to, from + done, take);
    for (; next_blank < blanks && blanks_[next_blank] < done + take; ++next_blank) {
      to[blanks_[next_blank] - done] = ' ';
    }
    used_ += take;
    done += take;
  }
  return error;
}

int ListWriter::WriteBuffer() {
  if (file_ == nullptr) used_ = 0;  // nothing to write to: the bytes are dropped
  if (used_ == 0) return 0;
  int error = Send(std::string_view(buffer_.get(), used_));
  used_ = 0;
  if (error != 0) error_reported_ = true;
  return error;
}

int ListWriter::Send(std::string_view bytes) {
  if (!utf8_) return file_->Write(bytes);
  // A long line handed over directly may be a megabyte: it is converted a
  // buffer at a time.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::string_view piece = bytes.substr(done, kBufferSize);
    const char* end = ListBytesToUtf8(piece, utf8_buffer_.get());
    const std::size_t size = static_cast<std::size_t>(end - utf8_buffer_.get());
    if (int error = file_->Write(std::string_view(utf8_buffer_.get(), size))) return error;
    done += piece.size();
  }
  return 0;
}

int ListWriter::Flush() {
  const int error = run_end_ != nullptr ? EndRun() : 0;
  const int later = WriteBuffer();
  return error != 0 ? error : later;
}

int ListWriter::WriteDirect(std::string_view text, std::size_t blank_at,
                            std::string_view line_end) {
  int error = Flush();
  if (file_ == nullptr) return error;
  // Handed over as they stand, with no copy: a long line comes in pieces
  // of a megabyte.
  int direct = 0;
  if (blank_at < text.size()) {
    direct = Send(text.substr(0, blank_at));
    if (direct == 0) direct = Send(" ");
    text.remove_prefix(blank_at + 1);
  }
  if (direct == 0) direct = Send(text);
  if (direct == 0 && !line_end.empty()) direct = Send(line_end);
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
  // The list is not synced before it takes the old one's place. Every run
  // builds it whole again from the DIR files and nothing after the run
  // relies on it being on the disk, so waiting for the disk would only
  // make the run several times longer. Callers still never see it cut:
  // the rename puts the whole new list in place in one step (and on ext4
  // replacing a file by a rename starts writing it back at once).
  int close_error = file_->Close();
  file_.reset();
  // The file reports its first failure again on closing; say it only once.
  if (error == 0 && !error_reported_) error = close_error;
  const std::string temporary = TemporaryName(name_);
  if (error == 0 && close_error == 0 && !error_reported_) {
    // The old list is freed by the rename: the run ends here, so there is
    // nothing to do while a side thread frees it.
    error = files_->ReplaceWithoutSync(temporary, name_, true);
    *replaced = error == 0;
  }
  if (!*replaced) files_->Delete(temporary);
  return error;
}

void ListWriter::Discard() {
  if (file_ == nullptr) return;
  run_begin_ = run_end_ = nullptr;
  run_blanks_ = 0;
  file_.reset();
  files_->Delete(TemporaryName(name_));
}

}  // namespace kalvo
