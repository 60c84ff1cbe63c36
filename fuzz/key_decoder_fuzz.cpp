// The keyboard decoder on any bytes a terminal or a pipe may send, at any
// pace: the first byte picks the options, then each byte is followed by
// the milliseconds that pass before the next one. Every key that comes
// out has the PC's form, and nothing stays pending after the input ends.
#include <deque>
#include <string>

#include "fuzz_support.h"
#include "platform/keyboard/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  if (size == 0) return 0;
  kalvo::KeyDecoder::Options options;
  options.alt_prefix = data[0] & 1;
  options.keep_raw_bytes = data[0] & 2;
  options.nul_prefix = data[0] & 4;
  kalvo::KeyDecoder decoder(options);
  std::deque<std::string> keys;
  std::int64_t now = 0;
  for (std::size_t i = 1; i < size; i += 2) {
    decoder.Feed(data[i], now, keys);
    now += i + 1 < size ? data[i + 1] : 0;
    if (decoder.pending() && now >= decoder.deadline()) decoder.Timeout(now, keys);
  }
  decoder.Finish(keys);
  Check(!decoder.pending(), "bytes still held after the input ended");
  for (const std::string& key : keys) {
    Check(key.size() == 1 || (key.size() == 2 && key[0] == '\0'), "a key not in the PC's form");
  }
  return 0;
}
