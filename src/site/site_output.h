// Writing the site: every file goes to a temporary name in its own folder
// and is renamed into place only when whole, so a web server (or a reader
// of files.json) sees the old file or the new one, and a run cut short at
// any moment leaves every page whole. A file whose new bytes equal the
// old ones is not replaced: its time and inode stay, and a mirror or a
// cache of the site sees no change.
//
// All names are relative to the --out folder, which is opened once; the
// files are made inside it with *at calls that never follow a link, so a
// link planted in the site cannot send a write elsewhere.
#pragma once

#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace kalvo::site {

class SiteFolder;

/// One file of the site on its way: bytes are buffered and written to the
/// temporary file; Finish compares and renames.
class SiteFile {
 public:
  SiteFile(SiteFolder& folder, std::string name);
  SiteFile(const SiteFile&) = delete;
  SiteFile& operator=(const SiteFile&) = delete;
  /// A file not finished (a run that failed midway) is removed.
  ~SiteFile();

  void Write(std::string_view bytes);
  /// Overwrites bytes already written at `offset` (a fixed-width field
  /// known only at the end); they must have been written before.
  void Patch(long long offset, std::string_view bytes);
  /// Bytes written so far.
  long long size() const { return size_ + static_cast<long long>(buffer_.size()); }
  /// Writes to `at` (an offset past everything written so far is fine:
  /// the gap is filled later), for a file assembled out of order.
  void WriteAt(long long at, std::string_view bytes);

  /// Whether the file already in place holds exactly the bytes written.
  bool SameAsOld();

  enum class Outcome { kWritten, kUnchanged, kFailed };
  /// Puts the file in place unless the old file holds the same bytes.
  Outcome Finish();

 private:
  void Flush();
  void Fail(const std::string& what);

  SiteFolder& folder_;
  std::string name_;       ///< relative to --out
  std::string temporary_;  ///< relative to --out
  int fd_ = -1;
  std::string buffer_;
  long long size_ = 0;  ///< bytes in the file (not the buffer)
  bool failed_ = false;
  bool finished_ = false;
  Outcome outcome_ = Outcome::kFailed;
};

class SiteFolder {
 public:
  /// Opens (or creates) the folder `path`. ok() says whether it can be
  /// used; error() why not.
  SiteFolder(const std::string& path, std::ostream& err);
  ~SiteFolder();
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  bool ok() const { return fd_ >= 0 && error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  /// Makes the folder `name` (one of ConferenceFolder's) unless it exists;
  /// false, after a message, when it cannot or a non-folder is there.
  bool MakeFolder(const std::string& name);
  /// Removes the temporary files of a run that was cut short, in --out and
  /// in its conference folders.
  void RemoveLeftovers();
  /// Removes the pages (IsSitePageName) that this run did not write or
  /// keep, and conference folders left empty. Returns how many files went.
  int RemoveStale();
  /// Marks a file that is still to be finished as one of this run's, so
  /// RemoveStale leaves it.
  void Claim(const std::string& name) {
    std::lock_guard lock(mutex_);
    produced_.insert(name);
  }
  /// The bytes of a file of the site, if it is there (for a small file:
  /// the state), at most `limit` of them.
  bool ReadSmallFile(const std::string& name, std::string* bytes,
                     std::size_t limit = std::size_t{64} << 20) const;

  /// Every message about a file that could not be written.
  void Report(const std::string& message);
  /// A temporary name (TemporaryPageName) in the folder of `for_name`
  /// (a name of the site, or "" for --out itself).
  std::string NewTemporaryName(const std::string& for_name);
  int errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
  }
  /// The files of the site that this run wrote or found unchanged.
  const std::set<std::string>& produced() const { return produced_; }
  int written() const { return written_; }
  int unchanged() const { return unchanged_; }

 private:
  friend class SiteFile;
  void Produced(const std::string& name, bool written);

  std::string path_;
  std::ostream& err_;
  int fd_ = -1;
  int lock_fd_ = -1;
  std::string error_;
  long long serial_ = 0;
  /// Workers write pages side by side: what they note here is shared.
  mutable std::mutex mutex_;
  std::set<std::string> produced_;
  int errors_ = 0;
  int written_ = 0;
  int unchanged_ = 0;
};

}  // namespace kalvo::site
