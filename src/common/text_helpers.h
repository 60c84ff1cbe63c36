// Small texts every program builds the same way.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// The four digits of a conference number: the last four digits of
/// 10000 + number ("0000", "0012").
std::string ConferenceText(int conference);
/// The three digits of a directory number: the last three digits of
/// 1000 + number ("003").
std::string DirectoryText(int directory);
/// The stamp of a file's last-write date and time: 12 digits yymmddhhmmss.
std::string StampText(const DosStamp& stamp);
/// The stamp of a directory that was never scanned.
inline constexpr std::string_view kNeverScannedStamp = "000000000000";
/// The stamp of a file whose date and time cannot be read (14 zeros, so it
/// sorts above a never-scanned stamp and below every real one).
inline constexpr std::string_view kUnreadableStamp = "00000000000000";
/// A number in decimal as the console prints it: a leading blank for a
/// value that is not negative, and a trailing blank (" 59 ", "-3 ").
std::string ConsoleNumber(long long value);
/// Upper-cases a to z only (CP437 bytes above 7Fh stay).
std::string UpperAscii(std::string_view text);
/// Removes leading / trailing blanks (spaces only).
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
/// Cuts or pads with blanks to exactly `width` characters.
std::string FitWidth(std::string_view text, std::size_t width);
/// A number with blanks before it to `width` characters; a wider number
/// stands whole.
std::string RightAligned(long long value, std::size_t width);

}  // namespace kalvo
