// Writing a file under a temporary name beside it and renaming it over the
// older file, under the one error policy of the run.
#include "generator/replacing_file.h"

namespace kalvo {

int ReplacingFile::Open() {
  int error = Lock();
  return error != 0 ? error : CreateTemporary();
}

int ReplacingFile::Lock() {
  return guard_.Guarded([&] { return files_.OpenToReplace(name_, &lock_, at_link_); });
}

bool ReplacingFile::OlderFileHolds(std::string_view bytes) {
  return lock_ != nullptr && files_.FileHoldsBytes(name_, bytes);
}

int ReplacingFile::CreateTemporary() {
  out_.name = temporary_.name();
  int error = guard_.Guarded([&] { return files_.OpenWrite(out_.name, &out_.file); });
  if (error == 0) temporary_.Created();
  return error;
}

int ReplacingFile::Finish(bool complete) {
  if (!out_.file) return out_.error;
  int error = out_.error;
  const int close_error = out_.file->Close();
  out_.file.reset();
  if (close_error != 0 && error == 0) {
    guard_.HandleFileError(close_error);
    error = close_error;
  }
  if (error == 0 && complete) {
    // Not committed one by one: it takes the older file's place once its
    // bytes are on the disk, together with the run's other such files, by
    // the time the configuration file says the directories are done (see
    // EndOfRun). A data sync or rename that fails then is reported there.
    error = guard_.Guarded([&] { return temporary_.PutInPlaceOnceSynced(name_, at_link_); });
  }
  // The older file's lock is held until here. From now on the work file,
  // which the file layer keeps locked until it is in place, is what makes
  // another writer wait; the older file is let go on the side.
  if (error == 0 && complete && lock_) {
    files_.CloseAside(std::move(lock_));
  } else {
    lock_.reset();
  }
  out_.error = error;
  return error;
}

}  // namespace kalvo
