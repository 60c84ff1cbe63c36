// The lines of a new conference configuration file: the board name, the
// menu line, one record per directory of the directory list file and the
// upload directory last, every directory not yet scanned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo {

/// `text` fit for one line of the file: a CR or LF in it (a byte of a
/// directory list record, a key typed into the board name) would end the
/// line there and make the rest a line of its own, which the generator
/// would read as a record, so each becomes a blank.
std::string OneLine(std::string_view text);

/// Line 2: the DIR menu file path, a comma and the header path.
std::string MenuLine(std::string_view menu_path, std::string_view header_path);
/// A directory record that was never scanned: number, DIR file path,
/// twelve zeros and counts of 0, description.
std::string NewRecordLine(std::int64_t number, std::string_view dir_path,
                          std::string_view description);
/// The last record: the upload directory, numbered after the `listed`
/// directories, described by the conference name and " UPLOADS".
std::string UploadRecordLine(std::int64_t listed, std::string_view upload_path,
                             std::string_view conference_name);

}  // namespace kalvo
