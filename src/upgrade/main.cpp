#include "platform/run_main.h"
#include "upgrade/upgrade.h"

int main(int argc, char** argv) {
  return kalvo::RunWithRealPlatform(argc, argv, [](kalvo::Platform& platform, const std::string&) {
    return kalvo::RunKlvupd3(platform);
  });
}
