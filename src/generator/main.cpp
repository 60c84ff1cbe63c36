#include "generator/generator.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  return kalvo::RunWithRealPlatform(
      argc, argv, [](kalvo::Platform& platform, const std::string& tail) {
        return kalvo::RunKalvo30(platform, tail, kalvo::MachineScanThreads());
      });
}
