#include "listbuild/list_builder.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  return kalvo::RunWithRealPlatform(
      argc, argv,
      [](kalvo::Platform& platform, const std::string& command_tail) {
        kalvo::ListBuilder builder(platform);
        return builder.Run(command_tail);
      },
      kalvo::RunOptions{.stream_lines = true});
}
