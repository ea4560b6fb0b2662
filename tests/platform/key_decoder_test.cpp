// Terminal bytes to keys: the forms terminals send for the PC's keys, and
// sequences nobody knows, which must vanish whole.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace kelo::platform {
namespace {

using enum Key;
constexpr Key C(char c) { return CharKey(c); }

// Decodes the bytes as they come, then as if nothing more came.
std::vector<Key> Decode(std::string_view bytes, KeyDecoder decoder = KeyDecoder()) {
  std::deque<Key> out;
  for (char c : bytes) decoder.feed(static_cast<unsigned char>(c), out);
  decoder.flush(out);
  return {out.begin(), out.end()};
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    // Plain characters.
    {"text", "ab1", {C('a'), C('b'), C('1')}},
    {"return and line feed are Enter", "\r\n", {Enter, Enter}},
    {"delete and backspace are Backspace", "\x7F\x08", {Backspace, Backspace}},
    {"tab", "\t", {Tab}},
    {"a lone ESC is Escape", "\x1B", {Escape}},
    {"ESC ESC is Escape twice", "\x1B\x1B", {Escape, Escape}},
    {"ESC and a letter: Escape typed before the letter", "\x1Bx", {Escape, C('x')}},
    {"ESC and Return", "\x1B\r", {Escape, Enter}},
    // Cursor keys, normal and application mode.
    {"xterm arrows", "\x1B[A\x1B[B\x1B[C\x1B[D", {Up, Down, Right, Left}},
    {"application arrows", "\x1BOA\x1BOB\x1BOC\x1BOD", {Up, Down, Right, Left}},
    // Home and End in every common form.
    {"xterm Home End", "\x1B[H\x1B[F", {Home, End}},
    {"xterm application Home End", "\x1BOH\x1BOF", {Home, End}},
    {"vt220 Linux PuTTY tmux Home End", "\x1B[1~\x1B[4~", {Home, End}},
    {"rxvt Home End", "\x1B[7~\x1B[8~", {Home, End}},
    {"editing keys", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~", {Ins, Del, PgUp, PgDn}},
    // Function keys.
    {"xterm F1 to F4", "\x1BOP\x1BOQ\x1BOR\x1BOS", {F1, F2, F3, F4}},
    {"vt220 rxvt PuTTY F1 to F4", "\x1B[11~\x1B[12~\x1B[13~\x1B[14~", {F1, F2, F3, F4}},
    {"Linux console F1 to F5", "\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E", {F1, F2, F3, F4, F5}},
    {"F5 to F10", "\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~", {F5, F6, F7, F8, F9, F10}},
    {"PuTTY VT100+ F5 to F10", "\x1BOT\x1BOU\x1BOV\x1BOW\x1BOX\x1BOY", {F5, F6, F7, F8, F9, F10}},
    {"keypad in application mode", "\x1BOq\x1BOn\x1BOM", {C('1'), C('.'), Enter}},
    // Sequences for keys the PC did not have, or not known at all: nothing.
    {"F11 and F12", "\x1B[23~\x1B[24~", {}},
    {"modified arrows and function keys", "\x1B[1;5A\x1B[1;2P\x1B[15;3~\x1BO2P", {}},
    {"rxvt shifted and control keys", "\x1B[2$\x1B[11^\x1B[a", {}},
    {"keypad centre", "\x1B[E\x1B[G\x1BOE", {}},
    {"a report with parameters and an intermediate", "\x1B[?1;2$y", {}},
    {"unknown sequences between letters", "a\x1B[99~b\x1BOzc", {C('a'), C('b'), C('c')}},
    {"an overlong sequence", "\x1B[" + std::string(100, '1') + "~x", {C('x')}},
    {"a sequence cut short is dropped", "\x1B[1", {}},
    {"a sequence broken by Return", "\x1B[1\r", {Enter}},
    {"a sequence broken by another ESC", "\x1B[1\x1B[A", {Up}},
    {"ESC [ alone", "\x1B[", {}},
    // Replies to queries, however late they come: dropped whole.
    {"kitty's graphics reply", "\x1B_Gi=31;OK\x1B\\", {}},
    {"kitty's error reply between keys", "a\x1B_Gi=31;EINVAL:bad\x1B\\b", {C('a'), C('b')}},
    {"a reply and then F7", "\x1B_Gi=31;OK\x1B\\\x1B[18~", {F7}},
    {"the device attributes", "\x1B[?63;1;2;4;6;9;15;16;22;28c\r", {Enter}},
    {"a device control string", "\x1BP1$r0;1m\x1B\\x", {C('x')}},
    {"an operating system command ended by BEL", "\x1B]11;rgb:0000/0000/0000\x07y", {C('y')}},
    {"an operating system command ended by ESC backslash", "\x1B]10;rgb:ffff/ffff/ffff\x1B\\", {}},
    {"privacy message and start of string", "\x1B^secret\x1B\\\x1BXtext\x1B\\z", {C('z')}},
    {"a long reply", "\x1B_G" + std::string(5000, 'A') + "\x1B\\q", {C('q')}},
    {"a string cut short is dropped", "\x1B_Gi=31;O", {}},
    {"a string broken by Return", "\x1B_Gab\r", {Enter}},
    {"a string broken by another sequence", "\x1B_Gab\x1B[A", {Up}},
    {"ESC P typed alone: Escape and P", "\x1BP", {Escape, C('P')}},
};

class KeyDecoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTest, Decodes) {
  const Case& c = GetParam();
  EXPECT_EQ(Decode(c.bytes), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p != '\0'; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(KeyDecoderTerminal, TheTerminalsOwnSequencesComeFirst) {
  KeyDecoder decoder;
  decoder.addSequence("\x1BOt", F5);      // the vt100 description
  decoder.addSequence("\x1B[M", F1);      // a form with no built-in meaning
  decoder.addSequence("\x1B" "9", F9);    // not even a control sequence
  decoder.addSequence("F", F2);           // not a sequence: ignored
  EXPECT_EQ(Decode("\x1BOt\x1B[M\x1B" "9F", decoder), (std::vector<Key>{F5, F1, F9, C('F')}));
}

TEST(KeyDecoderTerminal, TextAfterTheWaitIsText) {
  // Escape typed, a pause, then "[A": the pause ends the Escape key.
  KeyDecoder decoder;
  std::deque<Key> out;
  decoder.feed(0x1B, out);
  EXPECT_TRUE(decoder.inSequence());
  decoder.flush(out);
  for (char c : std::string("[A")) decoder.feed(static_cast<unsigned char>(c), out);
  EXPECT_FALSE(decoder.inSequence());
  EXPECT_EQ(std::vector<Key>(out.begin(), out.end()), (std::vector<Key>{Escape, C('['), C('A')}));
}

TEST(KeyDecoderTerminal, UnicodeCharactersBecomeCodePage437) {
  std::deque<Key> out;
  KeyDecoder decoder;
  decoder.feed(U'\u00E9', out);  // e acute
  decoder.feed(U'\u2554', out);  // a double box corner
  decoder.feed(U'\u4E00', out);  // not in the code page: dropped
  EXPECT_EQ(std::vector<Key>(out.begin(), out.end()), (std::vector<Key>{CharKey('\x82'), CharKey('\xC9')}));
}

}  // namespace
}  // namespace kelo::platform
