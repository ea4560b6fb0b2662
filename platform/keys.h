// Key codes as the PC keyboard gives them: ordinary keys are their character,
// extended keys are 0 followed by a scan code.
#pragma once

#include <cstdint>

namespace kelo::keys {

inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;

// Scan codes of extended keys.
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;

// The one-byte form of an extended key: 128 + scan code (so Up is 200).
constexpr std::uint8_t Extended(int scanCode) { return static_cast<std::uint8_t>((scanCode + 128) % 256); }

}  // namespace kelo::keys
