// One key press as the program sees it, whatever the keyboard or terminal
// sent: an ordinary character (a code page 437 byte, 1 to 255) or an extended
// key of the PC keyboard (256 + its scan code, so no character is mistaken
// for one). The terminal's bytes become keys in one place, key_decoder.h.
#pragma once

#include <cstdint>

namespace kelo {

inline constexpr int kExtendedKeyBase = 256;

enum class Key : std::uint16_t {
  None = 0,  // no key: what CharKey(0) gives; never read from a console
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  F1 = kExtendedKeyBase + 59,
  F2 = kExtendedKeyBase + 60,
  F3 = kExtendedKeyBase + 61,
  F4 = kExtendedKeyBase + 62,
  F5 = kExtendedKeyBase + 63,
  F6 = kExtendedKeyBase + 64,
  F7 = kExtendedKeyBase + 65,
  F8 = kExtendedKeyBase + 66,
  F9 = kExtendedKeyBase + 67,
  F10 = kExtendedKeyBase + 68,
  Home = kExtendedKeyBase + 71,
  Up = kExtendedKeyBase + 72,
  PgUp = kExtendedKeyBase + 73,
  Left = kExtendedKeyBase + 75,
  Right = kExtendedKeyBase + 77,
  End = kExtendedKeyBase + 79,
  Down = kExtendedKeyBase + 80,
  PgDn = kExtendedKeyBase + 81,
  Ins = kExtendedKeyBase + 82,
  Del = kExtendedKeyBase + 83,
};

// The key of an ordinary character (code page 437).
constexpr Key CharKey(unsigned char c) { return static_cast<Key>(c); }
constexpr Key CharKey(char c) { return CharKey(static_cast<unsigned char>(c)); }
// The extended key with this scan code.
constexpr Key ExtendedKey(int scanCode) { return static_cast<Key>(kExtendedKeyBase + (scanCode & 0xFF)); }

constexpr int KeyValue(Key k) { return static_cast<int>(k); }
constexpr bool IsCharacter(Key k) { return KeyValue(k) >= 1 && KeyValue(k) <= 255; }
constexpr bool IsExtended(Key k) { return KeyValue(k) > kExtendedKeyBase; }
// The character of an ordinary key; 0 for an extended key.
constexpr int CharacterOf(Key k) { return IsCharacter(k) ? KeyValue(k) : 0; }
// The scan code of an extended key; 0 for a character.
constexpr int ScanCodeOf(Key k) { return IsExtended(k) ? KeyValue(k) - kExtendedKeyBase : 0; }
// A character from ' ' to '~'.
constexpr bool IsPrintable(Key k) { return KeyValue(k) >= 32 && KeyValue(k) <= 126; }

}  // namespace kelo
