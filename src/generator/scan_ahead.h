// The forced scan on several cores: worker threads open, stamp and count
// the DIR files of the records ahead of the one the run is at, so the run
// takes each directory's counts ready. The run takes them in the order of
// the configuration file and does everything else itself, so its screen
// and files are those of a scan on one thread. A worker leaves to the run
// every DIR file that it cannot open, lock, read or close: the run then
// opens it itself, with the lock wait, the error texts and the error flag.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/directory_record.h"
#include "generator/piece_scan.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

/// What a worker found for one directory record.
struct ScanResult {
  std::string stamp;     ///< of the DIR file as it was opened
  bool counted = false;  ///< the stamp asked for a count: files and bytes are its result
  double files = 0;
  double bytes = 0;
};

/// What a scan ahead needs to know of the run.
struct ScanAheadPlan {
  /// The configuration file: read a second time for the records ahead.
  std::string config_name;
  bool force = false;
  /// Backup mode: a record numbered above 0 is copied before its scan, so
  /// it is left to the run.
  bool backup = false;
  /// The names (upper case, no folder) of files the run writes besides
  /// its header files, backups, NEWCFG and ".NEW" files: a DIR file of
  /// such a name is left to the run, which may have written it by then.
  std::vector<std::string> own_names;
  int threads = 1;
  /// How a large DIR file is counted in pieces on several threads.
  PiecePlan pieces;
  /// The directory records at the top of the configuration file that the
  /// run has taken on its own before it started the workers.
  std::size_t records_done = 0;
};

/// The workers for this machine: one per core this process may run on, at
/// most 8 (more only wait on the memory); 0 on a single core, where a
/// worker would only take turns with the run and cost a thread switch for
/// each directory.
int MachineScanThreads();

/// True when the run itself may write the file `dir_file` names before it
/// gets to it (see ScanAheadPlan::own_names).
bool MayBeWrittenByTheRun(std::string_view dir_file, const std::vector<std::string>& own_names);

class ScanAhead {
 public:
  /// Starts the workers. `files` is copied for each (without trap service:
  /// the run's own thread services the keys). When
  /// the system cannot start them all, the workers that started scan
  /// ahead; when none started, Take leaves every record to the run.
  ScanAhead(const DosFiles& files, ScanAheadPlan plan);
  ~ScanAhead();
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;

  /// The result for the next directory record of the configuration file,
  /// which the run has just read as `record`; waits for it, calling
  /// `service` every few milliseconds (it may unwind: Esc). False when the
  /// record is left to the run, and for every record after one that is
  /// not the record the workers read.
  bool Take(const DirectoryRecord& record, ScanResult* result,
            const std::function<void()>& service);
  /// Stops the workers at once and waits for them to end.
  void Stop();

 private:
  struct Slot {
    DirectoryRecord record;  // as the workers read it
    bool done = false;
    bool usable = false;
    ScanResult result;
  };

  void Work(DosFiles files);
  /// Hands out the next record to scan, waiting while the results ahead
  /// fill the window; false when there is none or the workers stop.
  bool NextJob(std::size_t* index, DirectoryRecord* record);
  /// Reads the configuration file up to its next directory record.
  bool ReadNextRecord(DirectoryRecord* record);
  /// Scans one DIR file; false when it is left to the run.
  bool Scan(DosFiles& files, const DirectoryRecord& record, ScanResult* result);

  const ScanAheadPlan plan_;
  /// How far the workers may go ahead of the run: four records for each
  /// worker that started (set under the mutex once they all tried).
  std::size_t window_;
  DosFiles config_files_;
  std::unique_ptr<DosFile> config_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable result_ready_;
  bool config_done_ = false;
  bool out_of_step_ = false;
  std::size_t next_index_ = 0;  // the next record handed out
  std::size_t taken_ = 0;       // the next record the run takes
  std::deque<Slot> slots_;      // records taken_ to next_index_ - 1
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace kalvo
