// Reading the configuration file line by line, writing each line to
// NEWCFG, and putting NEWCFG in its place at the end of the run.
#include "generator/config_rewrite.h"

#include "common/board_file_names.h"

namespace kalvo {

int ConfigRewrite::OpenConfig(const std::string& config_name) {
  config_name_ = config_name;
  return guard_.Guarded([&] { return files_.OpenRead(config_name_, &config_); });
}

namespace {

/// A configuration file up to this size is compared in memory (one of
/// 10,000 directories is about 1 MB); a larger one is written as NEWCFG
/// from its first line.
constexpr std::size_t kComparedConfigBytes = std::size_t{64} << 20;

}  // namespace

void ConfigRewrite::OpenNewConfig(bool dry_run) {
  std::string older;
  const bool has_older = files_.ReadWholeFile(config_name_, kComparedConfigBytes, &older);
  guard_.Defer(new_config_, std::string(kNewConfigFileName), has_older, std::move(older), dry_run);
}

bool ConfigRewrite::ConfigAtEnd() { return config_read_error_ != 0 || config_->AtEnd(); }

bool ConfigRewrite::ReadConfigLine() {
  int error = guard_.Guarded([&] {
    std::string_view piece;
    int result = config_->ReadLinePiece(&piece, &line_goes_on_);
    if (result == dos::kInputPastEnd) {
      line_.clear();  // a missing line reads as empty
      return 0;
    }
    line_.assign(piece);
    return result;
  });
  if (error == 0) return true;
  ReadFailed(error);
  return false;
}

bool ConfigRewrite::ReadRestPiece(std::string_view* piece) {
  int error = guard_.Guarded([&] { return config_->ReadLinePiece(piece, &line_goes_on_); });
  if (error == 0) return true;
  line_goes_on_ = false;
  ReadFailed(error);
  return false;
}

void ConfigRewrite::ReadFailed(int error) {
  // Without the whole file the configuration file must stay as it is.
  guard_.ClearError();
  config_read_error_ = error;
  screen_.ShowRowError("** ERR: FILE " + config_name_ + " ON READ" + std::to_string(error));
}

void ConfigRewrite::CopyConfigLine() {
  guard_.WriteTo(new_config_, line_);
  // A line longer than a read hands over is copied in pieces.
  std::string_view piece;
  while (line_goes_on_ && ReadRestPiece(&piece)) guard_.WriteTo(new_config_, piece);
  guard_.WriteTo(new_config_, "\r\n");
  line_pending_ = false;
}

void ConfigRewrite::WriteNewConfigLine(std::string_view line) {
  std::string_view passed_over;
  while (line_goes_on_ && ReadRestPiece(&passed_over)) {
  }
  guard_.WriteTo(new_config_, line);
  guard_.WriteTo(new_config_, "\r\n");
  line_pending_ = false;
}

void ConfigRewrite::CopyRestOfConfig() {
  if (!new_config_.deferred || !config_ || config_read_error_ != 0) return;
  if (line_pending_) CopyConfigLine();
  while (config_read_error_ == 0 && !config_->AtEnd()) {
    if (!ReadConfigLine()) return;
    CopyConfigLine();
  }
}

void ConfigRewrite::ReplaceConfigFile(int unsynced_error) {
  config_.reset();
  if (!new_config_.deferred) return;
  // A configuration file that would get its own bytes again keeps its
  // time, no NEWCFG is made, and nothing needs to reach the disk.
  bool unchanged =
      config_read_error_ == 0 && new_config_.error == 0 && !FileGuard::Differs(new_config_);
  if (new_config_.never_made) {
    would_replace_ = !unchanged && config_read_error_ == 0 && new_config_.error == 0;
    return;
  }
  if (!unchanged && config_read_error_ == 0) guard_.MakeFile(new_config_);
  guard_.CloseOutFile(new_config_, !unchanged && unsynced_error == 0);
  if (config_read_error_ != 0) return;  // reported when it happened
  int error = new_config_.error;
  std::string step = "WRITE";
  if (error == 0 && unsynced_error != 0 && !unchanged) {
    error = unsynced_error;
    step = "SYNC";
  } else if (unchanged && error == 0) {
    // Nothing was made.
  } else if (error == 0) {
    error = guard_.Guarded([&] { return files_.Replace(new_config_.name, config_name_); });
    step = "RENAME";
    guard_.ClearError();
  }
  if (error != 0) {
    files_.ReportFailure(error);
    screen_.ShowRowError("** ERR: FILE NEWCFG ON " + step + "!  ERR:" + std::to_string(error) +
                         "  " + config_name_ + " NOT CHANGED");
  }
}

void ConfigRewrite::CloseFiles() {
  config_.reset();
  new_config_.file.reset();
}

}  // namespace kalvo
