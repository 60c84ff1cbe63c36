// What a run did, for a sysop who was not watching: the screen ends blank,
// so a run from cron or a batch file tells on standard output one line per
// directory and a summary, and its exit status says whether all went well.
#include <string>

#include "inserter/inserter.h"

namespace kalvo {

void Inserter::ReportDirectory(const WorkItem& item, std::string_view outcome) {
  // A dry run's report is its plan.
  if (platform_.report == nullptr || plan_ != nullptr) return;
  *platform_.report << "Conference " << item.ConferenceText() << " directory " << item.Ordinal()
                    << " " << item.dir_path << ": " << outcome << std::endl;
}

int Inserter::ReportSummary() {
  const int directories = rewritten_ + created_ + bypassed_;
  if (plan_ != nullptr) {
    if (platform_.report != nullptr) *platform_.report << plan_->CountLine() << std::flush;
  } else if (platform_.report != nullptr) {
    std::ostream& out = *platform_.report;
    out << "kvinclud: ";
    if (directories == 0) {
      out << "no directory was selected";
    } else {
      out << directories << (directories == 1 ? " directory: " : " directories: ") << rewritten_
          << " rewritten, " << created_ << " created, " << bypassed_ << " bypassed";
    }
    out << std::endl;
  }
  return directories == 0 || bypassed_ > 0 || error_shown_ ? 1 : 0;
}

}  // namespace kalvo
