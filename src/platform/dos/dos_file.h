// An open DOS file: CP437 text lines with CR LF ends read fast from a
// buffer, fixed records, buffered writes, and the commit that puts them on
// the disk. DosFiles opens it.
//
// Every operation returns a DOS error number (0 for success). No operation
// throws, except that a trapped key serviced inside it may unwind the
// program (the handler's own exception passes through).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_entry.h"
#include "platform/dos/dos_error.h"
#include "platform/trap_service.h"

namespace kalvo {

class DosFiles;

/// An open file. Closing happens on destruction too, but only Close()
/// reports a failed final write.
class DosFile {
 public:
  enum class Mode { kRead, kWrite, kAppend };

  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  /// Reads the next text line without its line end into `line`. A line
  /// ends at CR LF, a lone CR, a lone LF, or the end of the file; a Ctrl-Z
  /// that is the last byte of the file is not text. A line longer than
  /// DosFiles::kMaxLineBytes gives its first kMaxLineBytes bytes and the
  /// rest of it is passed over, so memory stays bounded whatever the file
  /// holds (a program that copies lines reads them with ReadLinePiece).
  /// Returns 0, or dos::kInputPastEnd when there is no line left, or an
  /// error.
  int ReadLine(std::string* line);
  /// Like ReadLine, without a copy: `line` stays valid until the next call
  /// on this file (AtEnd included: it may read ahead into the buffer).
  int ReadLineView(std::string_view* line);
  /// Reads a line in pieces of at most kMaxLineBytes, for a copy that
  /// must keep every byte: `*more` is true when the line goes on, and the
  /// next call gives its next piece (a ReadLine or ReadLineView there
  /// gives the rest of the line as a line, cut as above). The last piece
  /// of a line may be empty. Otherwise as ReadLineView.
  int ReadLinePiece(std::string_view* piece, bool* more);
  /// Copies every line left to `out`, each with CR LF, as ReadLinePiece
  /// and Write or WriteLine would one by one (a long line whole, a Ctrl-Z
  /// that is the last byte of the file left out), but lines that end in
  /// CR LF already go out in blocks. Returns the first error of either
  /// file; the end of this one is not an error.
  int CopyLinesTo(DosFile& out);
  /// True when no text is left to read (a lone Ctrl-Z at the end counts as
  /// nothing left).
  bool AtEnd();
  /// Calls `visit(std::string_view line)` for each line whose end is
  /// already in the buffer, as the same number of ReadLineView calls would
  /// give them (traps serviced for each; a line longer than kMaxLineBytes
  /// may come whole, up to the buffer's size: the scan looks at its start
  /// only), and returns when the next line needs a read from the disk or
  /// ends in the last 64 bytes read: ReadLineView takes that one. For a
  /// loop over millions of lines:
  /// it is inlined into the caller, from "platform/dos/buffered_lines.h"
  /// (only the scanning code includes it). `visit` must not use this
  /// file, nor read buffered lines of another.
  template <typename Visit>
  void ReadBufferedLines(Visit&& visit);
  /// Like ReadBufferedLines, for a loop that looks only at file entries:
  /// calls `visit(const char* line)` for each line of 21 characters or more
  /// with a digit in column 21, and passes over every other line. The
  /// lines are found for whole blocks with vector compares, so the others
  /// cost nothing one by one. `line` points at the line's first character;
  /// its first 21 characters are there to read (not its end). Returns
  /// whether it passed over any line.
  template <typename Visit>
  bool ReadBufferedCandidates(Visit&& visit);

  /// What ReadBufferedBytes hands a scan that finds the line ends itself,
  /// whole blocks at a time: the read buffer from the start of the current
  /// line up to limit(), the last byte read, which is there to read (no
  /// byte after it is). Lines the scan takes end before limit(), so the
  /// byte after a line end is always there, to tell CR LF from a lone CR.
  class BufferedBytes {
   public:
    const char* begin() const { return begin_; }
    const char* limit() const { return limit_; }
    /// The lines before `next`, the start of a line, are taken: reading
    /// goes on from there. Called before a line goes to code that may
    /// unwind, and once at the end.
    void Took(const char* next) {
      file_.pos_ = static_cast<std::size_t>(next - file_.buffer_.data());
    }
    /// What services the trapped keys; nullptr for none. The scan calls it
    /// at least once for every few kilobytes it takes, so that Ctrl-C and
    /// the other trapped keys are seen within microseconds, as with the
    /// other readers, which call it once for each line.
    TrapService* traps() const { return traps_; }

   private:
    friend class DosFile;
    BufferedBytes(DosFile& file, const char* begin, const char* limit, TrapService* traps)
        : file_(file), begin_(begin), limit_(limit), traps_(traps) {}
    DosFile& file_;
    const char* begin_;
    const char* limit_;
    TrapService* traps_;
  };
  /// Calls `scan(BufferedBytes&)` when the read buffer holds 64 bytes or
  /// more after the start of the current line. Lines the scan does not
  /// take are left to the other readers. Inlined from "platform/dos/buffered_lines.h".
  template <typename Scan>
  void ReadBufferedBytes(Scan&& scan);

  /// For a scan that reads parts of a file on several threads at once:
  /// true when this is a regular file being read and nothing was read from
  /// it yet; `*size` is then its size when it was opened.
  bool WholeAhead(std::int64_t* size) const;
  /// Reads up to `length` bytes at `offset` into `into`, fewer only at the
  /// end of the file (`*got` says how many), without moving the read
  /// position and without touching anything else of this file or of its
  /// DosFiles: any thread may call it while no other call is made on the
  /// file. A failure returns its DOS error number and is not noted for the
  /// diagnostics: the line readers report it when they meet it.
  int ReadAt(std::int64_t offset, char* into, std::size_t length, std::size_t* got) const;
  /// Reads `bytes` at a time from now on, for a large file that is about
  /// to be read through (the buffer grows to match; DosFiles'
  /// SetReadBlockBytes sets the block of every file opened after it).
  void SetReadBlock(std::size_t bytes);
  /// Goes on reading at the first line that starts at `offset` or after
  /// it (a line starts after a lone CR, a lone LF or a CR LF), as if every
  /// line before it had been read: the next line read is that one. For a
  /// file opened for reading, `offset` up to its size when opened.
  int ResumeAt(std::int64_t offset);

  /// Reads `length` bytes of record `index` (from 0) of a file of fixed
  /// length records. A short last record gives dos::kInputPastEnd.
  int ReadRecord(std::int64_t index, std::size_t length, std::string* out);
  /// Reads up to `length` bytes from the current position.
  int ReadBytes(std::size_t length, std::string* out);

  /// Writes bytes as they are (no line end added). Buffered; a failure of
  /// an earlier buffered write may be reported by a later call. A block of
  /// 64 KB or more given while nothing is buffered is written at once.
  int Write(std::string_view bytes);
  /// Writes the bytes and CR LF.
  int WriteLine(std::string_view bytes);
  /// Sends buffered bytes to the system.
  int Flush();
  /// Flush and fsync: the bytes are on the disk.
  int Commit();
  /// Flush, and have the system start writing the bytes to the disk
  /// without waiting: a Commit that follows (of this file or another on
  /// the same disk) then waits for both at once.
  int StartWriteback();
  /// Flushes and closes; returns the first error the file met, if any.
  int Close();

  /// The size of the file in bytes.
  std::int64_t Size();
  /// The file's last-write stamp, from the open file itself (no path is
  /// looked up again): for a file opened for reading, as it was opened;
  /// for one being written, now.
  int Stamp(DosStamp* stamp);
  const std::string& host_path() const { return host_path_; }
  Mode mode() const { return mode_; }
  /// The path as the program gave it to open the file.
  const std::string& dos_path() const { return dos_path_; }
  /// Which file this is (device and inode, as DosFiles::IdentifyFile
  /// gives them), from the look at it when it was opened: a program that
  /// must not read a file it writes compares the file it holds, with no
  /// look-up of the path again.
  const FileIdentity& identity() const { return identity_; }

 private:
  friend class DosFiles;
  DosFile(DosFiles& files, int fd, Mode mode, std::string host_path);
  int Fill();
  /// The read buffer of a file of `file_size` bytes (-1: not known).
  void TakeReadBuffer(std::int64_t file_size);
  /// Closes without writing what is buffered (a copy cut short).
  void Abandon();
  /// Write and WriteLine: buffers the bytes and a line end.
  int Append(std::string_view bytes, std::string_view line_end);
  /// Writes `bytes` to the file, after what was written before.
  int WriteOut(std::string_view bytes);
  /// Writes the buffer out (see WriteOut) and empties it.
  int FlushBuffer();
  /// ReadLineView past what its quick part handles: a line that is not
  /// whole in the buffer, a long line, the end of the file, errors. The traps were serviced
  /// already.
  int ReadLineViewSlow(std::string_view* line);
  /// The quick part of the line readers: a whole line of at most
  /// max_line_ bytes whose end is in the buffer; false for any other case.
  bool QuickLine(std::string_view* line);
  /// The checks of a line read, then SkipCutRest.
  int StartLineRead();
  /// Passes over the rest of a line that ReadLineView cut.
  int SkipCutRest();
  /// The next piece of the current line (see ReadLinePiece), reading from
  /// the disk as needed.
  int NextPiece(std::string_view* piece, bool* more);
  /// A line end was taken: the quick readers may take whole lines again.
  void LineEnded();
  /// Hands a read buffer of the usual size to DosFiles for the next file.
  void KeepReadBuffer();
  /// The end of the readable text in buffer_: a Ctrl-Z that is the last
  /// byte of the file is left out.
  std::size_t TextEnd() const;
  /// Notes a failure of this file for the diagnostics; returns `error`.
  int Failure(int error);
  /// The end of the file was read: noted apart from the failures (it is
  /// no failure where a program reads to the end), for a program that
  /// reports it as one. Returns dos::kInputPastEnd.
  int PastEnd();

  DosFiles& files_;
  int fd_ = -1;
  Mode mode_;
  std::string host_path_;
  std::string dos_path_;
  std::string buffer_;   // read or write buffer
  std::size_t pos_ = 0;  // read position in buffer_
  bool eof_ = false;
  /// The last-write time when the file was opened, for Stamp: the scan
  /// asks it once per DIR file.
  std::int64_t opened_mtime_ = 0;
  FileIdentity identity_;
  /// For a regular file being read: the bytes of it not read yet, from
  /// its size when it was opened, so the read that takes the last of them
  /// also ends the file, without a read that returns nothing. -1 when the
  /// size is not known. (A file that grows while it is read is read as it
  /// was when it was opened, as its stamp is.)
  std::int64_t unread_ = -1;
  /// The size of a regular file being read when it was opened; -1 when
  /// not known.
  std::int64_t opened_size_ = -1;
  std::int64_t written_ = 0;  // bytes written by this open, for kWrite
  int pending_error_ = 0;     // a failed buffered write, reported later
  std::size_t end_ = 0;       // end of the bytes read into buffer_
  /// The end of the bytes the quick line readers may take whole lines
  /// from: end_ for a file being read outside a long line, else 0, so
  /// they find no line and leave every one to ReadLineViewSlow. Set by
  /// Fill: the quick readers test nothing else.
  std::size_t quick_end_ = 0;
  /// The longest line handed over at once (DosFiles::kMaxLineBytes); the
  /// read buffer grows to this and a block at most.
  std::size_t max_line_ = 0;
  /// The bytes a read asks for (DosFiles::SetReadBlockBytes).
  std::size_t read_block_ = 0;
  /// Inside a line: a piece of it was handed over and its end was not yet
  /// read. The quick readers are off (quick_end_ is 0) meanwhile.
  bool mid_line_ = false;
  /// The line ReadLineView handed over was cut: the next read passes over
  /// the rest of it first.
  bool skip_rest_ = false;
};

}  // namespace kalvo
