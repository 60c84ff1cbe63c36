#include "coloredit/colour_editor.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  return kalvo::RunWithRealPlatform(argc, argv, [](kalvo::Platform& platform, const std::string&) {
    return kalvo::RunKvcolors(platform);
  });
}
