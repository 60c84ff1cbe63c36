// Reading the configuration file line by line, writing each line to
// NEWCFG, and putting NEWCFG in its place at the end of the run.
#include "generator/config_rewrite.h"

#include "common/board_file_names.h"

namespace kalvo {

int ConfigRewrite::OpenConfig(const std::string& config_name) {
  config_name_ = config_name;
  return guard_.Guarded([&] { return files_.OpenRead(config_name_, &config_); });
}

int ConfigRewrite::OpenNewConfig() {
  new_config_.name = std::string(kNewConfigFileName);
  new_config_.keep_bytes = true;
  return guard_.Guarded([&] { return files_.OpenWrite(new_config_.name, &new_config_.file); });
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
  if (!new_config_.file || !config_ || config_read_error_ != 0) return;
  if (line_pending_) CopyConfigLine();
  while (config_read_error_ == 0 && !config_->AtEnd()) {
    if (!ReadConfigLine()) return;
    CopyConfigLine();
  }
}

void ConfigRewrite::ReplaceConfigFile(int unsynced_error) {
  config_.reset();
  if (!new_config_.file) return;
  // A configuration file that would get its own bytes again keeps its
  // time, and nothing needs to reach the disk.
  bool unchanged = config_read_error_ == 0 && new_config_.error == 0 &&
                   files_.FileHoldsBytes(config_name_, new_config_.bytes);
  guard_.CloseOutFile(new_config_, !unchanged && unsynced_error == 0);
  if (config_read_error_ != 0) return;  // reported when it happened
  int error = new_config_.error;
  std::string step = "WRITE";
  if (error == 0 && unsynced_error != 0 && !unchanged) {
    error = unsynced_error;
    step = "SYNC";
  } else if (unchanged && error == 0) {
    files_.Delete(new_config_.name);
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
