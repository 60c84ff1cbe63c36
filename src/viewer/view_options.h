// kvview's command line: file names, and with "--html" the options of a
// web page.
#pragma once

#include <string>
#include <vector>

namespace kalvo {

struct ViewOptions {
  /// "--html": one web page of all the files instead of text.
  bool html = false;
  /// "-o PAGE": where the page goes; empty for standard output.
  std::string page;
  /// "--title TEXT" or "--title=TEXT": the page's title; empty for the
  /// names of the files.
  std::string title;
  std::vector<std::string> files;
  /// A usage error in the program's words; empty when the line was read.
  std::string error;
};

/// Reads the arguments: "-o" and "--title" take the next argument and need
/// "--html"; after "--" every argument is a file name, even one that
/// begins with "-". A line without a file is an error too. Unknown options
/// are refused before (AnswerCommandLine): here they are file names.
ViewOptions ParseViewArguments(const std::vector<std::string>& arguments);

}  // namespace kalvo
