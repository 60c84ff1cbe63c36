// A fresh folder for one test, removed with all it holds when the test
// ends, and the file steps tests take on host files inside it.
#pragma once

#include <ctime>
#include <string>

namespace kalvo {

class TempFolder {
 public:
  /// Makes a new folder under the system's temporary folder; throws when
  /// none can be made, so no test runs on a folder that is not its own.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  /// The host path of `rel`, a path relative to the folder.
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  /// Writes `bytes` as the whole of file `rel`, making its parent folders;
  /// returns the file's host path.
  std::string Put(const std::string& rel, const std::string& bytes) const;
  /// The bytes of file `rel`, or "<missing>" when it cannot be opened, so
  /// that a file not written differs from an empty one.
  std::string Get(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  /// Makes folder `rel` and its parents; returns its host path.
  std::string MakeFolder(const std::string& rel) const;
  /// Sets the last-write (and last-access) time of `rel`.
  void Touch(const std::string& rel, std::time_t when) const;
  /// The same, the time given in local time.
  void Touch(const std::string& rel, int year, int month, int day, int hour, int minute,
             int second) const;

 private:
  std::string path_;
};

}  // namespace kalvo
