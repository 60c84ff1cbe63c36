/*
 * Turns the argument list into a ViewOptions: without "--html" anywhere it is copied whole as file
 * names, otherwise one pass from left to right sorts it into options and names.
 */
#include "viewer/view_options.h"

#include <algorithm>
#include <string_view>

namespace kalvo {

ViewOptions ParseViewArguments(const std::vector<std::string>& arguments) {
  ViewOptions options;
  if (std::find(arguments.begin(), arguments.end(), "--html") == arguments.end()) {
    options.files = arguments;
    return options;
  }
  constexpr std::string_view kTitleIs = "--title=";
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
      if (i + 1 == arguments.size()) {
        options.error = argument + " needs a value";
        break;
      }
      (argument == "-o" ? options.page : options.title) = arguments[++i];
      // `argument` still refers to "-o", though `i` now stands on its value. An empty page would
      // mean standard output, so it is refused here, while an empty title just selects the default
      // one.
      if (argument == "-o" && options.page.empty()) options.error = "-o needs a file name";
    } else if (argument.starts_with(kTitleIs)) {
      options.title = argument.substr(kTitleIs.size());
    } else {
      options.files.push_back(argument);
    }
  }
  return options;
}

}  // namespace kalvo
