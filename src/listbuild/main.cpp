#include <vector>

#include "listbuild/list_builder.h"
#include "listbuild/list_options.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  // The options are taken out; the rest is the command tail it always was.
  kalvo::ListArguments arguments =
      kalvo::ParseListArguments(std::vector<std::string>(argv + 1, argv + argc));
  std::vector<char*> rest = {argc > 0 ? argv[0] : nullptr};
  for (std::string& argument : arguments.rest) rest.push_back(argument.data());
  rest.push_back(nullptr);
  return kalvo::RunWithRealPlatform(
      static_cast<int>(rest.size() - 1), rest.data(),
      [&](kalvo::Platform& platform, const std::string& command_tail) {
        kalvo::ListBuilder builder(platform);
        return builder.Run(command_tail, arguments.options);
      },
      kalvo::RunOptions{.stream_lines = true});
}
