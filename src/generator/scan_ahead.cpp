// The worker threads of the scan ahead and the order in which the run
// takes their results.
#include "generator/scan_ahead.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "common/board_file_names.h"
#include "common/text_helpers.h"
#include "common/dir_entry.h"
#include "generator/entry_scan.h"

namespace kalvo {

int MachineScanThreads() {
  constexpr int kMaxThreads = 8;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  int cores = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return cores <= 1 ? 0 : std::min(cores, kMaxThreads);
}

bool MayBeWrittenByTheRun(std::string_view dir_file, const std::vector<std::string>& own_names) {
  std::size_t cut = dir_file.find_last_of("\\/:");
  std::string name = UpperAscii(dir_file.substr(cut == std::string_view::npos ? 0 : cut + 1));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (IsGeneratorOutputName(name)) return true;
  return std::find(own_names.begin(), own_names.end(), name) != own_names.end();
}

ScanAhead::ScanAhead(const DosFiles& files, ScanAheadPlan plan)
    : plan_(std::move(plan)),
      window_(4 * static_cast<std::size_t>(std::max(plan_.threads, 1))),
      config_files_(files) {
  // No copy of the run's file layer keeps its folder names: a copy's
  // would not follow what the run makes after it was taken (and the
  // workers look up DIR files only, which those names never answer for).
  config_files_.SetTrapService(nullptr);
  config_files_.CacheFolderNames(false);
  // The board name and the menu line come first, then the records the
  // run took on its own.
  std::string line;
  if (config_files_.OpenRead(plan_.config_name, &config_) != 0 || config_->ReadLine(&line) != 0 ||
      config_->ReadLine(&line) != 0) {
    config_done_ = true;
    return;
  }
  DirectoryRecord passed;
  for (std::size_t i = 0; i < plan_.records_done; ++i) {
    if (!ReadNextRecord(&passed)) {
      config_done_ = true;
      return;
    }
  }
  // Each worker's file layer is copied from the run's before any worker
  // starts: the run's is used by this thread alone, and the workers'
  // reading of the configuration file changes config_files_.
  const std::size_t planned = static_cast<std::size_t>(std::max(plan_.threads, 1));
  try {
    std::vector<DosFiles> copies(planned, files);
    for (DosFiles& copy : copies) {
      copy.SetTrapService(nullptr);
      copy.CacheFolderNames(false);
    }
    workers_.reserve(planned);
    for (DosFiles& copy : copies)
      workers_.emplace_back([this, copy = std::move(copy)]() mutable { Work(std::move(copy)); });
  } catch (const std::system_error&) {
    // No memory for another stack, or the process is at its limit of
    // threads: the workers that started are enough, and more tries would
    // only take from the run what it needs itself.
  } catch (const std::bad_alloc&) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (workers_.empty()) {
    // Every record is left to the run, which scans on its own thread.
    config_done_ = true;
    config_.reset();
    return;
  }
  // The window of the workers that started; those already running may
  // have taken the records of a wider one, and they finish them.
  window_ = 4 * workers_.size();
}

ScanAhead::~ScanAhead() { Stop(); }

void ScanAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
  config_.reset();
}

bool ScanAhead::ReadNextRecord(DirectoryRecord* record) {
  // The same lines, in the same order, as the run's own reading: a
  // directive or a line that is no record is passed over.
  std::string line;
  while (!config_->AtEnd()) {
    if (config_->ReadLine(&line) != 0) return false;
    if (!line.empty() && line[0] == ';') continue;
    if (ParseDirectoryRecord(line, record)) return true;
  }
  return false;
}

bool ScanAhead::NextJob(std::size_t* index, DirectoryRecord* record) {
  std::unique_lock<std::mutex> lock(mutex_);
  work_ready_.wait(lock, [&] { return stop_ || config_done_ || next_index_ < taken_ + window_; });
  if (stop_ || config_done_) return false;
  if (!ReadNextRecord(record)) {
    config_done_ = true;
    config_.reset();
    result_ready_.notify_all();
    return false;
  }
  *index = next_index_++;
  slots_.emplace_back();
  slots_.back().record = *record;
  return true;
}

void ScanAhead::Work(DosFiles files) {
  std::size_t index;
  DirectoryRecord record;
  while (NextJob(&index, &record)) {
    ScanResult result;
    bool usable = Scan(files, record, &result);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      Slot& slot = slots_[index - taken_];
      slot.done = true;
      slot.usable = usable;
      slot.result = std::move(result);
    }
    result_ready_.notify_all();
  }
}

bool ScanAhead::Scan(DosFiles& files, const DirectoryRecord& record, ScanResult* result) {
  if (plan_.backup && record.number > 0) return false;
  if (MayBeWrittenByTheRun(record.dir_file, plan_.own_names)) return false;
  std::unique_ptr<DosFile> dir;
  if (files.OpenRead(record.dir_file, &dir) != 0) return false;
  // Stamp and counts from the one open file, under its shared lock.
  DosStamp stamp;
  if (dir->Stamp(&stamp) != 0) return false;
  result->stamp = StampText(stamp);
  result->counted = plan_.force || StampIsNewer(result->stamp, record.stamp);
  if (result->counted) {
    EntryTotals totals;
    std::int64_t size = -1;
    bool whole = false;  // every line counted in pieces
    const bool fresh = dir->WholeAhead(&size);
    if (fresh && WorthPieces(size, plan_.pieces)) {
      std::int64_t counted =
          CountInPieces(*dir, size, plan_.pieces, totals,
                        [&](const EntryTotals&) { return !stop_.load(std::memory_order_relaxed); });
      if (stop_.load(std::memory_order_relaxed)) return false;
      // A piece that could not be read: the line readers go on from it,
      // and leave the file to the run if the error is still there.
      whole = counted == size;
      if (!whole && dir->ResumeAt(counted) != 0) return false;
    }
    if (fresh && !whole) ReadLargeDirFileInLargeBlocks(files, *dir, size);
    while (!whole) {
      if (stop_.load(std::memory_order_relaxed)) return false;
      CountBufferedEntries(*dir, totals);
      std::string_view line;
      int error = dir->ReadLineView(&line);
      if (error == dos::kInputPastEnd) break;
      if (error != 0) return false;
      CountLine(line, totals);
    }
    result->files = totals.files();
    result->bytes = totals.bytes();
  }
  return dir->Close() == 0;
}

bool ScanAhead::Take(const DirectoryRecord& record, ScanResult* result,
                     const std::function<void()>& service) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (out_of_step_ || stop_) return false;
    if (!slots_.empty() && slots_.front().done) break;
    if (slots_.empty() && config_done_) return false;
    if (result_ready_.wait_for(lock, std::chrono::milliseconds(5)) == std::cv_status::timeout) {
      // Esc must work while the run waits; the handler may stop the
      // workers and unwind, so the lock is given back first.
      lock.unlock();
      service();
      lock.lock();
    }
  }
  Slot slot = std::move(slots_.front());
  slots_.pop_front();
  ++taken_;
  bool in_step = slot.record.dir_file == record.dir_file && slot.record.stamp == record.stamp &&
                 slot.record.number == record.number;
  if (!in_step) out_of_step_ = true;
  lock.unlock();
  work_ready_.notify_one();
  if (!in_step) Stop();  // the workers read other records than the run
  if (!in_step || !slot.usable) return false;
  *result = std::move(slot.result);
  return true;
}

}  // namespace kalvo
