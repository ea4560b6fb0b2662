// Terminal input to keys. A terminal sends a function, cursor or editing key
// as an escape sequence, and which sequence depends on the terminal, its mode
// and what sits in between (ssh, tmux, a serial line), not on what TERM
// claims. The decoder knows the common forms of every key (xterm in normal
// and application cursor mode, vt220 "ESC [ n ~", the Linux console's
// "ESC [ [ A" to "ESC [ [ E", rxvt, PuTTY), plus whatever the terminal's own
// description adds. Any other escape sequence is swallowed whole: no part of
// it reaches the program as a character. So are the strings that terminals
// answer queries with, however late they come: control sequences such as
// the device attributes "ESC [ ? 6 2 ; 4 c", and the device control,
// operating system, privacy and application program strings (ESC P, ESC ],
// ESC ^, ESC _, ESC X), such as kitty's "ESC _ G i = 3 1 ; O K ESC \", up to
// their string terminator (ESC \ or, for ESC ], also BEL).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace kelo::platform {

class KeyDecoder {
 public:
  KeyDecoder();

  // A sequence the terminal's description gives for a key; it takes
  // precedence over the built-in forms. Sequences not starting with ESC are
  // ignored (plain characters are decoded as characters).
  void addSequence(std::string_view bytes, Key key);

  // One character from the terminal, as a Unicode code point (ASCII for the
  // bytes of a sequence); the keys it completes are appended to `out`.
  void feed(char32_t c, std::deque<Key>& out);
  // Bytes from the terminal in UTF-8, one character at a time; bytes that
  // are no UTF-8 are dropped.
  void feedBytes(std::string_view bytes, std::deque<Key>& out);
  // No further input came within the wait after an ESC: a lone ESC is the
  // Escape key, a sequence cut short is dropped.
  void flush(std::deque<Key>& out);
  // Waiting for the rest of an escape sequence or string?
  bool inSequence() const { return !sequence_.empty() || skipping_ || string_ != StringState::None; }

  // How long to wait for the rest of a sequence once ESC has come. The bytes
  // of one key arrive together; a person typing Esc and then another key
  // takes far longer.
  static constexpr int kSequenceWaitMs = 50;

 private:
  struct Entry {
    std::string bytes;
    Key key;
  };
  void character(char32_t c, std::deque<Key>& out);
  const Entry* find(std::string_view bytes) const;
  bool isPrefixOfLonger(std::string_view bytes) const;

  std::vector<Entry> table_;  // the terminal's own first, then the built-in forms
  void stringCharacter(char32_t c, std::deque<Key>& out);

  std::string sequence_;      // the sequence read so far, from its ESC
  bool skipping_ = false;     // an overlong sequence: dropping bytes up to its end
  // Within a string (ESC P, ESC ], ESC ^, ESC _, ESC X up to ESC \): what
  // came last, dropped as it comes.
  enum class StringState { None, Opened, Body, Escape };
  StringState string_ = StringState::None;
  char32_t stringIntroducer_ = 0;
};

}  // namespace kelo::platform
