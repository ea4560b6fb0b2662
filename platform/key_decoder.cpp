#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace kelo::platform {

namespace {

constexpr char32_t kEsc = 0x1B;
// Longer than any key's sequence; a longer one is dropped up to its end.
constexpr std::size_t kLongestSequence = 32;

struct BuiltIn {
  const char* bytes;  // after the ESC
  Key key;
};

constexpr BuiltIn kBuiltIn[] = {
    // Cursor keys: normal mode (CSI) and application mode (SS3).
    {"[A", Key::Up}, {"[B", Key::Down}, {"[C", Key::Right}, {"[D", Key::Left},
    {"OA", Key::Up}, {"OB", Key::Down}, {"OC", Key::Right}, {"OD", Key::Left},
    // Home and End: xterm in both modes, vt220 and PuTTY (1 and 4), rxvt (7 and 8).
    {"[H", Key::Home}, {"[F", Key::End}, {"OH", Key::Home}, {"OF", Key::End},
    {"[1~", Key::Home}, {"[4~", Key::End}, {"[7~", Key::Home}, {"[8~", Key::End},
    // The editing keys.
    {"[2~", Key::Ins}, {"[3~", Key::Del}, {"[5~", Key::PgUp}, {"[6~", Key::PgDn},
    // F1 to F4: xterm and vt220 (SS3), rxvt and PuTTY (CSI n ~), the Linux
    // console (CSI [ A to E, F5 too).
    {"OP", Key::F1}, {"OQ", Key::F2}, {"OR", Key::F3}, {"OS", Key::F4},
    {"[11~", Key::F1}, {"[12~", Key::F2}, {"[13~", Key::F3}, {"[14~", Key::F4},
    {"[[A", Key::F1}, {"[[B", Key::F2}, {"[[C", Key::F3}, {"[[D", Key::F4}, {"[[E", Key::F5},
    // F5 to F10 as nearly every terminal sends them, and PuTTY's VT100+ mode.
    {"[15~", Key::F5}, {"[17~", Key::F6}, {"[18~", Key::F7}, {"[19~", Key::F8}, {"[20~", Key::F9},
    {"[21~", Key::F10},
    {"OT", Key::F5}, {"OU", Key::F6}, {"OV", Key::F7}, {"OW", Key::F8}, {"OX", Key::F9}, {"OY", Key::F10},
    // The numeric keypad in application mode.
    {"OM", Key::Enter}, {"Op", CharKey('0')}, {"Oq", CharKey('1')}, {"Or", CharKey('2')},
    {"Os", CharKey('3')}, {"Ot", CharKey('4')}, {"Ou", CharKey('5')}, {"Ov", CharKey('6')},
    {"Ow", CharKey('7')}, {"Ox", CharKey('8')}, {"Oy", CharKey('9')}, {"On", CharKey('.')},
    {"Ol", CharKey(',')}, {"Ok", CharKey('+')}, {"Om", CharKey('-')}, {"Oj", CharKey('*')},
    {"Oo", CharKey('/')},
};

bool IsFinal(char32_t c) { return c >= 0x40 && c <= 0x7E; }
// The second character of ESC P (device control), ESC ] (operating system
// command), ESC ^ (privacy message), ESC _ (application program command)
// and ESC X (start of string): a string up to its terminator follows.
bool IsStringIntroducer(char32_t c) { return c == 'P' || c == ']' || c == '^' || c == '_' || c == 'X'; }
constexpr char32_t kBel = 0x07;
constexpr char32_t kStringTerminator = 0x9C;  // the one-character form of ESC backslash
bool IsParameter(char32_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(char32_t c) { return c >= 0x20 && c <= 0x2F; }

// Where an escape sequence stands after its last byte, by the form of
// control sequences (ESC [ parameters intermediates final, ESC O parameters
// final) and the Linux console's ESC [ [ letter.
enum class Form { Incomplete, Complete, Broken };

Form FormOf(std::string_view s) {
  char32_t last = static_cast<unsigned char>(s.back());
  if (s[1] == '[') {
    std::string_view body = s.substr(2);
    if (body.empty()) return Form::Incomplete;
    if (body[0] == '[') return body.size() == 1 ? Form::Incomplete : Form::Complete;
    if (IsFinal(last)) return Form::Complete;
    // rxvt ends its shifted keys with '$' straight after the number.
    if (last == '$' && body.size() > 1) {
      bool digits = true;
      for (std::size_t i = 0; i + 1 < body.size(); ++i) digits = digits && body[i] >= '0' && body[i] <= '9';
      if (digits) return Form::Complete;
    }
    if (IsParameter(last) || IsIntermediate(last)) return Form::Incomplete;
    return Form::Broken;
  }
  if (s[1] == 'O') {
    if (s.size() == 2) return Form::Incomplete;
    if (IsFinal(last)) return Form::Complete;
    if (IsParameter(last) || IsIntermediate(last)) return Form::Incomplete;
    return Form::Broken;
  }
  return Form::Broken;
}

}  // namespace

KeyDecoder::KeyDecoder() {
  for (const BuiltIn& b : kBuiltIn) table_.push_back({std::string("\x1B") + b.bytes, b.key});
}

void KeyDecoder::addSequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || bytes[0] != '\x1B') return;
  table_.insert(table_.begin(), Entry{std::string(bytes), key});
}

const KeyDecoder::Entry* KeyDecoder::find(std::string_view bytes) const {
  for (const Entry& e : table_) {
    if (e.bytes == bytes) return &e;
  }
  return nullptr;
}

bool KeyDecoder::isPrefixOfLonger(std::string_view bytes) const {
  for (const Entry& e : table_) {
    if (e.bytes.size() > bytes.size() && std::string_view(e.bytes).substr(0, bytes.size()) == bytes) return true;
  }
  return false;
}

void KeyDecoder::character(char32_t c, std::deque<Key>& out) {
  if (c == 127 || c == 8) {
    out.push_back(Key::Backspace);
  } else if (c == '\r' || c == '\n') {
    out.push_back(Key::Enter);
  } else {
    int b = UnicodeToCp437(c);
    if (b > 0 && b < 256) out.push_back(CharKey(static_cast<unsigned char>(b)));
  }
}

void KeyDecoder::stringCharacter(char32_t c, std::deque<Key>& out) {
  if (string_ == StringState::Escape) {
    string_ = StringState::None;
    if (c == '\\') return;  // the end of the string
    // ESC and anything else: the string was cut off, and a new sequence
    // begins.
    sequence_.assign(1, '\x1B');
    feed(c, out);
    return;
  }
  if (c == kEsc) {
    string_ = StringState::Escape;
  } else if (c == kStringTerminator || (c == kBel && stringIntroducer_ == ']')) {
    string_ = StringState::None;
  } else if (c < 0x20) {
    // No reply holds a control character: this is a key, and the string
    // was none.
    string_ = StringState::None;
    feed(c, out);
  } else {
    string_ = StringState::Body;
  }
}

void KeyDecoder::feedBytes(std::string_view bytes, std::deque<Key>& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) {
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      whole = whole && (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    if (!whole) {
      ++i;
      continue;
    }
    feed(c, out);
    i += length;
  }
}

void KeyDecoder::feed(char32_t c, std::deque<Key>& out) {
  if (string_ != StringState::None) {
    stringCharacter(c, out);
    return;
  }
  if (skipping_) {
    if (IsFinal(c)) {
      skipping_ = false;
      return;
    }
    if (IsParameter(c) || IsIntermediate(c)) return;
    skipping_ = false;  // a control character or a character of text ends it
  }
  if (sequence_.empty()) {
    if (c == kEsc) {
      sequence_.push_back('\x1B');
    } else {
      character(c, out);
    }
    return;
  }

  // A character that cannot be part of a sequence ends what was read before
  // it, and counts on its own.
  if (c < 0x20 || c > 0x7E) {
    if (sequence_.size() == 1) out.push_back(Key::Escape);
    sequence_.clear();
    feed(c, out);
    return;
  }
  sequence_.push_back(static_cast<char>(c));

  const Entry* exact = find(sequence_);
  bool longer = isPrefixOfLonger(sequence_);
  if (exact != nullptr && !longer) {
    out.push_back(exact->key);
    sequence_.clear();
    return;
  }
  if (longer) return;

  if (sequence_.size() == 2 && IsStringIntroducer(c)) {
    // A string, which only a terminal sends, in answer to a query.
    sequence_.clear();
    string_ = StringState::Opened;
    stringIntroducer_ = c;
    return;
  }
  if (sequence_.size() == 2 && c != '[' && c != 'O') {
    // ESC and a key that starts no sequence: the Escape key, typed just
    // before the other.
    sequence_.clear();
    out.push_back(Key::Escape);
    feed(c, out);
    return;
  }
  switch (FormOf(sequence_)) {
    case Form::Incomplete:
      if (sequence_.size() >= kLongestSequence) {
        sequence_.clear();
        skipping_ = true;
      }
      return;
    case Form::Complete:
      if (exact != nullptr) out.push_back(exact->key);
      sequence_.clear();
      return;
    case Form::Broken:
      sequence_.clear();
      return;
  }
}

void KeyDecoder::flush(std::deque<Key>& out) {
  skipping_ = false;
  if (string_ != StringState::None) {
    // Nothing came after ESC and the introducer: they were typed, Escape and
    // a character. A string cut short is dropped.
    if (string_ == StringState::Opened) {
      out.push_back(Key::Escape);
      character(stringIntroducer_, out);
    }
    string_ = StringState::None;
    return;
  }
  if (sequence_.empty()) return;
  if (sequence_.size() == 1) {
    out.push_back(Key::Escape);
  } else if (const Entry* exact = find(sequence_)) {
    out.push_back(exact->key);
  }
  sequence_.clear();
}

}  // namespace kelo::platform
