// Keys as the PC keyboard delivers them to a program: one character, or an
// extended key written as character 0 followed by its scan code.
#pragma once

#include <string>

namespace kalvo::keys {

inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kCtrlC = "\x03";

inline const std::string kShiftTab = Extended(15);
inline const std::string kF1 = Extended(59);
inline const std::string kF2 = Extended(60);
inline const std::string kF3 = Extended(61);
inline const std::string kF4 = Extended(62);
inline const std::string kF5 = Extended(63);
inline const std::string kF6 = Extended(64);
inline const std::string kF7 = Extended(65);
inline const std::string kF8 = Extended(66);
inline const std::string kF9 = Extended(67);
inline const std::string kF10 = Extended(68);
inline const std::string kHome = Extended(71);
inline const std::string kUp = Extended(72);
inline const std::string kPgUp = Extended(73);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kEnd = Extended(79);
inline const std::string kDown = Extended(80);
inline const std::string kPgDn = Extended(81);
inline const std::string kIns = Extended(82);
inline const std::string kDel = Extended(83);

/// The lock keys give no character on a PC; they exist as keys here so that
/// a trap can name them. A terminal never sends them; tests can.
inline const std::string kCapsLock = Extended(58);
inline const std::string kNumLock = Extended(69);

/// Alt+letter: the scan code of the letter's key.
std::string Alt(char letter);

}  // namespace kalvo::keys
