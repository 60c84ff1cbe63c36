// An open DOS file: buffered CP437 line reading, fixed records, buffered
// writing with late error reports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/buffered_lines.h"
#include "platform/dos/dos_files.h"

namespace kalvo {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr char kCtrlZ = '\x1A';

// The first CR or LF in [p, end), or end. The quick search looks at all
// but the last bytes (fewer than 32); they are looked at one by one. Used
// for what the quick path of ReadLineView leaves: a line that runs to the
// end of the buffer, the end of the file.
const char* FindLineEnd(const char* p, const char* end) {
  if (const char* stop = line_scan::FindLineEndQuick(p, end)) return stop;
  for (const char* q = end - std::min<std::ptrdiff_t>(end - p, 32); q != end; ++q) {
    if (*q == '\r' || *q == '\n') return q;
  }
  return end;
}

}  // namespace

DosFile::DosFile(DosFiles& files, int fd, Mode mode, std::string host_path)
    : files_(files),
      fd_(fd),
      mode_(mode),
      host_path_(std::move(host_path)),
      max_line_(DosFiles::kMaxLineBytes),
      read_block_(std::max<std::size_t>(files.read_block_bytes_, 64)) {}

void DosFile::TakeReadBuffer(std::int64_t file_size) {
  // A file smaller than a block reads into a buffer kept from an earlier
  // file: the small files' buffer when it holds it, else the spare block
  // when it is free (a large file opened meanwhile finds its block taken
  // only then), else the small files' buffer grown to this file. Header
  // files of a hundred bytes and DIR files of a few kilobytes are opened
  // by the hundred, some while a DIR file holds the spare block: a buffer
  // cleared for each would cost more than reading it. What an earlier file
  // left in the buffer is never read: the readers stop at the bytes read
  // from this one.
  if (file_size >= 0 && static_cast<std::uint64_t>(file_size) < read_block_) {
    const std::size_t needed = static_cast<std::size_t>(file_size) + 1;
    if (files_.spare_small_read_buffer_.size() < needed &&
        files_.spare_read_buffer_.size() >= needed) {
      buffer_.swap(files_.spare_read_buffer_);
      return;
    }
    buffer_.swap(files_.spare_small_read_buffer_);
    if (buffer_.size() < needed) buffer_.resize(needed);
    return;
  }
  buffer_.swap(files_.spare_read_buffer_);
  if (buffer_.size() != read_block_) buffer_.resize(read_block_);
}

DosFile::~DosFile() {
  if (fd_ < 0) return;
  if (mode_ != Mode::kRead) FlushBuffer();
  ::close(fd_);
  KeepReadBuffer();
}

void DosFile::KeepReadBuffer() {
  if (mode_ != Mode::kRead) return;
  if (buffer_.size() == read_block_) {
    files_.spare_read_buffer_.swap(buffer_);
  } else if (buffer_.size() < read_block_ &&
             buffer_.size() > files_.spare_small_read_buffer_.size()) {
    files_.spare_small_read_buffer_.swap(buffer_);
  }
}

int DosFile::Fill() {
  if (eof_) return dos::kOk;
  quick_end_ = 0;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  // A long line: the buffer grows, up to a line handed over at once and a
  // block. NextPiece calls with at most max_line_ + 1 bytes left, so a
  // full buffer still has a block free.
  const std::size_t room = buffer_.size() - end_;
  if (room < read_block_ / 2 && (unread_ < 0 || room <= static_cast<std::uint64_t>(unread_))) {
    buffer_.resize(std::max(buffer_.size(), std::min(buffer_.size() * 2, max_line_ + read_block_)));
  }
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure(dos::FromErrno(errno));
    if (n == 0) eof_ = true;
    if (unread_ >= 0 && (unread_ -= n) <= 0) eof_ = true;
    end_ += static_cast<std::size_t>(n);
    if (!mid_line_) quick_end_ = end_;
    return dos::kOk;
  }
}

std::size_t DosFile::TextEnd() const {
  if (eof_ && end_ > pos_ && buffer_[end_ - 1] == kCtrlZ) return end_ - 1;
  return end_;
}

int DosFile::ReadLine(std::string* line) {
  std::string_view view;
  int err = ReadLineView(&view);
  if (err == dos::kOk)
    line->assign(view.data(), view.size());
  else
    line->clear();
  return err;
}

// The common case first: a line whose end is in the buffer (quick_end_
// is 0 when there is none to take, as inside a long line). A CR as the last byte read waits for the
// next byte.
bool DosFile::QuickLine(std::string_view* line) {
  const char* data = buffer_.data();
  const char* stop = line_scan::FindLineEndQuick(data + pos_, data + quick_end_);
  if (stop != nullptr && static_cast<std::size_t>(stop - (data + pos_)) <= max_line_) {
    std::size_t at = static_cast<std::size_t>(stop - data);
    if (*stop == '\n') {
      *line = std::string_view(data + pos_, at - pos_);
      pos_ = at + 1;
      return true;
    }
    if (at + 1 < quick_end_) {
      *line = std::string_view(data + pos_, at - pos_);
      pos_ = data[at + 1] == '\n' ? at + 2 : at + 1;
      return true;
    }
  }
  return false;
}

int DosFile::ReadLineView(std::string_view* line) {
  files_.Service();
  if (QuickLine(line)) return dos::kOk;
  return ReadLineViewSlow(line);
}

int DosFile::ReadLineViewSlow(std::string_view* line) {
  *line = std::string_view();
  if (int err = StartLineRead()) return err;
  bool more = false;
  int err = NextPiece(line, &more);
  skip_rest_ = err == dos::kOk && more;
  return err;
}

int DosFile::ReadLinePiece(std::string_view* piece, bool* more) {
  files_.Service();
  *more = false;
  // A whole line is its only piece.
  if (QuickLine(piece)) return dos::kOk;
  *piece = std::string_view();
  if (int err = StartLineRead()) return err;
  return NextPiece(piece, more);
}

int DosFile::StartLineRead() {
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ != Mode::kRead) return dos::kBadFileMode;
  return SkipCutRest();
}

int DosFile::SkipCutRest() {
  while (skip_rest_) {
    std::string_view passed_over;
    bool more = false;
    if (int err = NextPiece(&passed_over, &more)) return err;
    skip_rest_ = more;
  }
  return dos::kOk;
}

void DosFile::LineEnded() {
  mid_line_ = false;
  quick_end_ = end_;
}

// A line end is looked for no further than one byte past a full piece: a
// line of exactly max_line_ bytes still comes whole.
int DosFile::NextPiece(std::string_view* piece, bool* more) {
  *more = false;
  for (;;) {
    const char* data = buffer_.data();
    const std::size_t look_end = std::min(end_, pos_ + max_line_ + 1);
    const char* stop = FindLineEnd(data + pos_, data + look_end);
    if (stop != data + look_end && *stop == '\r') {
      std::size_t cr = static_cast<std::size_t>(stop - data);
      if (cr + 1 < end_ || eof_) {
        *piece = std::string_view(data + pos_, cr - pos_);
        pos_ = (cr + 1 < end_ && data[cr + 1] == '\n') ? cr + 2 : cr + 1;
        LineEnded();
        return dos::kOk;
      }
      // A CR as the last byte read: the next byte tells CR LF from a lone CR.
    } else if (stop != data + look_end) {
      std::size_t lf = static_cast<std::size_t>(stop - data);
      *piece = std::string_view(data + pos_, lf - pos_);
      pos_ = lf + 1;
      LineEnded();
      return dos::kOk;
    } else if (end_ - pos_ > max_line_) {
      // No line end within a piece, and more bytes after it.
      *piece = std::string_view(data + pos_, max_line_);
      pos_ += max_line_;
      mid_line_ = true;
      quick_end_ = 0;
      *more = true;
      return dos::kOk;
    } else if (eof_) {
      std::size_t text_end = TextEnd();
      if (text_end <= pos_) {
        pos_ = end_;
        if (!mid_line_) return PastEnd();
        // The line handed over in pieces ends with the file.
        LineEnded();
        return dos::kOk;
      }
      *piece = std::string_view(data + pos_, text_end - pos_);
      pos_ = end_;
      LineEnded();
      return dos::kOk;
    }
    if (int err = Fill()) return err;
  }
}

bool DosFile::AtEnd() {
  files_.Service();
  if (fd_ < 0 || mode_ != Mode::kRead) return true;
  // A read error is left for the next read to report.
  if (SkipCutRest() != dos::kOk) return false;
  // Inside a line handed over in pieces, its end is still to be read.
  if (mid_line_) return false;
  while (!eof_ && pos_ >= end_) {
    // A read error is left for the next read to report.
    if (Fill() != dos::kOk) return false;
  }
  if (!eof_ && end_ - pos_ == 1 && buffer_[pos_] == kCtrlZ) {
    if (Fill() != dos::kOk) return false;
  }
  return TextEnd() <= pos_;
}

int DosFile::ReadRecord(std::int64_t index, std::size_t length, std::string* out) {
  files_.Service();
  out->clear();
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ != Mode::kRead) return dos::kBadFileMode;
  if (index < 0 || length == 0) return dos::kInvalidArgument;
  out->resize(length);
  std::size_t got = 0;
  off_t offset = static_cast<off_t>(index) * static_cast<off_t>(length);
  while (got < length) {
    ssize_t n = ::pread(fd_, out->data() + got, length - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out->clear();
      return Failure(dos::FromErrno(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out->resize(got);
  return got == length ? dos::kOk : PastEnd();
}

bool DosFile::WholeAhead(std::int64_t* size) const {
  if (fd_ < 0 || mode_ != Mode::kRead || opened_size_ < 0) return false;
  if (pos_ != 0 || end_ != 0 || mid_line_ || skip_rest_ || unread_ != opened_size_) return false;
  *size = opened_size_;
  return true;
}

int DosFile::ReadAt(std::int64_t offset, char* into, std::size_t length, std::size_t* got) const {
  *got = 0;
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ != Mode::kRead) return dos::kBadFileMode;
  while (*got < length) {
    ssize_t n = ::pread(fd_, into + *got, length - *got,
                        static_cast<off_t>(offset) + static_cast<off_t>(*got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dos::FromErrno(errno);
    if (n == 0) break;
    *got += static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

void DosFile::SetReadBlock(std::size_t bytes) {
  if (fd_ < 0 || mode_ != Mode::kRead) return;
  read_block_ = std::max<std::size_t>(bytes, 64);
  // The read buffer keeps what it holds and grows by what a read adds.
  if (buffer_.size() < end_ + read_block_) buffer_.resize(end_ + read_block_);
}

int DosFile::ResumeAt(std::int64_t offset) {
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ != Mode::kRead || opened_size_ < 0 || offset < 0 || offset > opened_size_)
    return dos::kInvalidArgument;
  // From the byte before `offset`: the rest of the line that holds it is
  // passed over, as the rest of a cut line is, so the next line read
  // starts at `offset` or after it, and a CR LF split there stays one
  // line end.
  const std::int64_t from = offset == 0 ? 0 : offset - 1;
  if (::lseek(fd_, static_cast<off_t>(from), SEEK_SET) < 0) return Failure(dos::FromErrno(errno));
  pos_ = end_ = quick_end_ = 0;
  unread_ = opened_size_ - from;
  eof_ = unread_ == 0;
  mid_line_ = skip_rest_ = offset != 0;
  return dos::kOk;
}

int DosFile::ReadBytes(std::size_t length, std::string* out) {
  files_.Service();
  out->clear();
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ != Mode::kRead) return dos::kBadFileMode;
  while (out->size() < length) {
    if (pos_ >= end_) {
      if (eof_) break;
      if (int err = Fill()) return err;
      continue;
    }
    std::size_t take = std::min(length - out->size(), end_ - pos_);
    out->append(buffer_.data() + pos_, take);
    pos_ += take;
  }
  return (out->empty() && length > 0) ? PastEnd() : dos::kOk;
}

int DosFile::WriteOut(std::string_view bytes) {
  int err = dos::kOk;
  std::size_t done = 0;
  while (err == dos::kOk && done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = dos::FromErrno(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += static_cast<std::int64_t>(done);
  if (err != dos::kOk && pending_error_ == dos::kOk) pending_error_ = Failure(err);
  return err;
}

int DosFile::FlushBuffer() {
  int err = WriteOut(buffer_);
  buffer_.clear();
  return err;
}

int DosFile::Append(std::string_view bytes, std::string_view line_end) {
  files_.Service();
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ == Mode::kRead) return dos::kBadFileMode;
  // Once a write has failed the file has a hole; nothing more goes out.
  if (pending_error_ != dos::kOk) return pending_error_;
  // A block or more with nothing buffered before it goes out as it
  // stands: a program that gathers its own large blocks pays no copy.
  if (buffer_.empty() && line_end.empty() && bytes.size() >= kBlock) return WriteOut(bytes);
  buffer_.append(bytes.data(), bytes.size());
  buffer_.append(line_end.data(), line_end.size());
  if (buffer_.size() >= kBlock) return FlushBuffer();
  return dos::kOk;
}

int DosFile::Write(std::string_view bytes) { return Append(bytes, {}); }

int DosFile::WriteLine(std::string_view bytes) { return Append(bytes, "\r\n"); }

int DosFile::Flush() {
  files_.Service();
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ == Mode::kRead) return dos::kOk;
  if (!buffer_.empty()) FlushBuffer();
  return pending_error_;
}

int DosFile::Commit() {
  int err = Flush();
  if (err != dos::kOk || mode_ == Mode::kRead) return err;
  if (::fsync(fd_) != 0) {
    err = Failure(dos::FromErrno(errno));
    if (pending_error_ == dos::kOk) pending_error_ = err;
  }
  return err;
}

int DosFile::StartWriteback() {
  int err = Flush();
  if (err == dos::kOk && mode_ != Mode::kRead)
    (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);  // only a hint
  return err;
}

int DosFile::Close() {
  files_.Service();
  if (fd_ < 0) return pending_error_;
  if (mode_ != Mode::kRead && !buffer_.empty()) FlushBuffer();
  if (::close(fd_) != 0 && pending_error_ == dos::kOk && errno != EINTR)
    pending_error_ = Failure(dos::FromErrno(errno));
  fd_ = -1;
  KeepReadBuffer();
  buffer_.clear();
  buffer_.shrink_to_fit();
  pos_ = end_ = quick_end_ = 0;
  mid_line_ = skip_rest_ = false;
  return pending_error_;
}

void DosFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
}

int DosFile::Stamp(DosStamp* stamp) {
  if (fd_ < 0) return dos::kBadFileNumber;
  if (mode_ == Mode::kRead) {
    *stamp = DosStampFromUnix(opened_mtime_);
    return dos::kOk;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0) return dos::FromErrno(errno);
  *stamp = DosStampFromUnix(st.st_mtime);
  return dos::kOk;
}

std::int64_t DosFile::Size() {
  files_.Service();
  if (fd_ < 0) return 0;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return 0;
  std::int64_t size = mode_ == Mode::kWrite ? written_ : st.st_size;
  if (mode_ != Mode::kRead) size += static_cast<std::int64_t>(buffer_.size());
  return size;
}

}  // namespace kalvo
