/*
 * Runs a program on virtual time and scripted keys. HeadlessPlatform gives one VirtualClock to
 * both the platform and the key source. A read that may wait sleeps on that clock, so waiting
 * itself brings held-back keys nearer.
 */
#include "support/headless.h"

#include <ctime>

namespace kalvo {

DateTime VirtualClock::Now() {
  std::tm t{};
  t.tm_year = start_.year - 1900;
  t.tm_mon = start_.month - 1;
  t.tm_mday = start_.day;
  t.tm_hour = start_.hour;
  t.tm_min = start_.minute;
  // The elapsed seconds may run far past 59: 40000 added to 14:30:00 on the 22nd leaves timegm as
  // 01:36:40 on the 23rd.
  t.tm_sec = start_.second + static_cast<int>(seconds_);
  timegm(&t);  // normalises the fields
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void ScriptedKeySource::Type(const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A NUL as the last byte has no scan byte to pair with and goes in as a one-byte key.
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      Press(keys.substr(i, 2));
      ++i;
    } else {
      Press(std::string(1, keys[i]));
    }
  }
}

void ScriptedKeySource::Press(const std::string& key, double at_seconds, long after_reads) {
  script_.push_back(Scripted{key, at_seconds, after_reads});
}

bool ScriptedKeySource::Read(std::deque<std::string>& out, int wait_ms) {
  ++reads;
  // A wait lets virtual time pass, so a key due later can arrive.
  if (wait_ms > 0 && (script_.empty() || script_.front().at > clock_.Seconds())) {
    if (!script_.empty()) clock_.Sleep(wait_ms / 1000.0);
  }
  // Only the front is tested, so a key not yet due holds back those behind it.
  while (!script_.empty() && script_.front().at <= clock_.Seconds() &&
         script_.front().after_reads <= reads) {
    out.push_back(script_.front().key);
    script_.pop_front();
  }
  return !(script_.empty() && ends_);
}

HeadlessPlatform::HeadlessPlatform(std::string host_cwd, bool watched)
    : keys(clock),
      keyboard(keys),
      console(display),
      files(std::move(host_cwd)),
      commands(files),
      platform_(console, keyboard, sound, clock, files, commands, watched) {
  console.SetTrapService(&keyboard);
  files.SetTrapService(&keyboard);
}

std::string ScreenToText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string line = screen.RowText(row);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole row is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

std::string HeadlessPlatform::ScreenText() const { return ScreenToText(console.screen()); }

}  // namespace kalvo
