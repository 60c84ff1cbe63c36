/*
 * Sorts the arguments into options and file names in one pass, then checks what depends on the
 * whole line, so "--html" may also follow the options that need it.
 */
#include "viewer/view_options.h"

#include <string_view>

namespace kalvo {

ViewOptions ParseViewArguments(const std::vector<std::string>& arguments) {
  ViewOptions options;
  constexpr std::string_view kTitleIs = "--title=";
  // The first page option given, for a line that gives one without --html.
  std::string page_option;
  bool only_files = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_files) {
      options.files.push_back(argument);
    } else if (argument == "--") {
      only_files = true;
    } else if (argument == "--html") {
      options.html = true;
    } else if (argument == "-o" || argument == "--title") {
      if (page_option.empty()) page_option = argument;
      // The next argument is the value whatever it looks like: "-o --html a" names the page
      // "--html", leaves html false and ends in "-o needs --html".
      if (i + 1 == arguments.size()) {
        options.error = argument + " needs a value";
        return options;
      }
      (argument == "-o" ? options.page : options.title) = arguments[++i];
      // An empty page stands for standard output, so an empty name cannot be let through.
      if (argument == "-o" && options.page.empty()) {
        options.error = "-o needs a file name";
        return options;
      }
    } else if (argument.starts_with(kTitleIs)) {
      if (page_option.empty()) page_option = "--title";
      options.title = argument.substr(kTitleIs.size());
    } else {
      options.files.push_back(argument);
    }
  }
  // Tested first, so "-o p" alone reports the lacking "--html", not the lacking file.
  if (!options.html && !page_option.empty()) {
    options.error = page_option + " needs --html";
  } else if (options.files.empty()) {
    options.error = "no file named";
  }
  return options;
}

}  // namespace kalvo
