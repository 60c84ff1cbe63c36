// kvview FILE...: shows DIR menus and header files as a caller sees them.
#include <unistd.h>

#include <iostream>

#include "viewer/view_files.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> paths(argv + 1, argv + argc);
  kalvo::RenderMode mode =
      isatty(STDOUT_FILENO) ? kalvo::RenderMode::kColour : kalvo::RenderMode::kPlain;
  return kalvo::ViewFiles(paths, mode, std::cout, std::cerr);
}
