// A small program for the terminal tests: draws a double-lined box in
// colour, waits for a key and shows the bytes of the key it got.
#include <cstdio>
#include <string>

#include "platform/run_main.h"

int main(int argc, char** argv) {
  return kalvo::RunWithRealPlatform(argc, argv, [](kalvo::Platform& p, const std::string&) {
    kalvo::Console& c = p.console;
    c.SetColor(14, 1);
    c.PrintAt(3, 10, "\xC9" + std::string(20, '\xCD') + "\xBB");
    c.PrintAt(4, 10, "\xBA  Kalvo test box    \xBA");
    c.PrintAt(5, 10, "\xC8" + std::string(20, '\xCD') + "\xBC");
    c.SetColor(28, 0);  // blinking bright red
    c.PrintAt(7, 10, "Blinking \x01");
    c.SetColor(7, 0);
    c.PrintAt(9, 10, "Press a key");
    const std::string key = p.keyboard.WaitKey();
    std::string shown = "Key:";
    for (unsigned char b : key) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", b);
      shown += hex;
    }
    c.PrintAt(10, 10, shown);
    return 0;
  });
}
