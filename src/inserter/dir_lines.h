// How kvinclud reads a DIR file: where the file entries begin, and where
// its backup goes.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// True for a line that begins a file's entry: a capital letter, digit or
/// one of "(){}!@#$%^&/~_" first, at least 21 characters with a digit as
/// the 21st (the last digit of the size), and neither a filespec line of
/// this suite ("%" ... "KLV") nor an "@X" colour line.
bool IsFileEntryLine(std::string_view line);

/// The path up to and including its last backslash; empty when it holds
/// none (the file then lies in the current directory).
std::string DirectoryPart(std::string_view path);

}  // namespace kalvo
