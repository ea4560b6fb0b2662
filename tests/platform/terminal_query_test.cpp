/*
 * Checks how the terminal's replies at start-up are told apart from typed keys and how they decide
 * the way pictures are shown. ParseTerminalAnswers takes the bytes read during the query and gives
 * the findings plus the leftover key bytes; a KeyDecoder turns those, and whatever arrives later,
 * into keys. ChoosePictureMode asks through a callback, which the tests replace with fixed
 * replies, and only when the environment has not settled the matter.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/terminal_query.h"

namespace kelo::test {
namespace {

using platform::PictureMode;

// The attributes reply, ESC [ ? up to c, is what makes the answers complete. Sixels need a
// parameter that is exactly 4, so 62;14;40 has none. Kitty needs an OK for image 31; an error
// there leaves kitty false while the 4 in the attributes still counts.
TEST(TerminalAnswers, AreReadFromTheReplies) {
  struct Case {
    const char* what;
    std::string bytes;
    bool kitty, sixels, complete;
  } cases[] = {
      {"xterm in VT340 mode", "\x1b[?63;1;2;4;6;9;15;16;22;28c", false, true, true},
      {"a VT220 without sixels", "\x1b[?62;1;2;6;9;15;22c", false, false, true},
      {"4 as the only attribute", "\x1b[?4c", false, true, true},
      {"14 or 40 are not 4", "\x1b[?62;14;40c", false, false, true},
      {"kitty: OK, then the attributes", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true},
      {"kitty's answer without the attributes yet", "\x1b_Gi=31;OK\x1b\\", true, false, false},
      {"a graphics error", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;4c", false, true, true},
      {"an answer to another image", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", false, false, true},
      {"cut short", "\x1b[?62;4", false, false, false},
      {"keys typed around the answer", "ab\x1b[?62;4cxy", false, true, true},
      {"not an attributes reply", "\x1b[62;4c\x1b[?1;2R", false, false, false},
      {"nothing", "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::TerminalAnswers a = platform::ParseTerminalAnswers(c.bytes);
    EXPECT_EQ(a.kitty, c.kitty);
    EXPECT_EQ(a.sixels, c.sixels);
    EXPECT_EQ(a.complete, c.complete);
  }
}

// The keys of a start-up: what the terminal sent while the query waited
// (typed keys and answers mixed), then what came after, late answers among
// it. The keys come out in the order typed, and no answer becomes a key.
TEST(TerminalAnswers, KeysTypedMeanwhileAreKeptAndLateAnswersDropped) {
  using enum Key;
  struct Case {
    const char* what;
    std::string during, after;
    bool kitty;
    std::vector<Key> keys;
  } cases[] = {
      {"F7 typed before the answers", "\x1b[18~\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", "", true, {F7}},
      {"keys between the answers", "\x1b_Gi=31;OK\x1b\\ab\x1b[?62c", "\r", true,
       {CharKey('a'), CharKey('b'), Enter}},
      {"a key after the attributes in the same read", "\x1b[?62;4cq", "", false, {CharKey('q')}},
      {"both answers late", "x", "\x1b_Gi=31;OK\x1b\\\x1b[?63;4c\r", false, {CharKey('x'), Enter}},
      {"kitty's answer cut by the timeout", "\x1b_Gi=31;O", "K\x1b\\\x1b[?62c\x1b[19~", false, {F8}},
      {"the attributes cut by the timeout", "\x1b[?6", "2;4c\x1b[19~", false, {F8}},
      {"F7 cut by the timeout", "\x1b[1", "8~", false, {F7}},
      {"a character beyond ASCII", "\xc3\xa9\x1b[?62c", "", false, {CharKey('\x82')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::TerminalAnswers answers = platform::ParseTerminalAnswers(c.during);
    EXPECT_EQ(answers.kitty, c.kitty);
    platform::KeyDecoder decoder;
    std::deque<Key> keys;
    // One decoder takes both parts with no flush between, so a sequence cut by the timeout is
    // joined again: ESC [ 1 from the query and 8~ from later make F7. An answer cut the same way
    // is recognised whole and dropped.
    decoder.feedBytes(answers.keys, keys);
    decoder.feedBytes(c.after, keys);
    decoder.flush(keys);
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.keys);
  }
  // What ChoosePictureMode hands on.
  const platform::PictureChoice choice =
      platform::ChoosePictureMode({"TERM=xterm"}, [] { return std::string("\x1b[18~\x1b[?63;4c"); });
  EXPECT_EQ(choice.mode, PictureMode::Sixels);
  // Only the bytes of F7 are handed on; the attributes reply is used up.
  EXPECT_EQ(choice.typedAhead, "\x1b[18~");
}

// A known KELO_GRAPHICS value wins, in capitals too, and bogus is passed over. Then TERM or TMUX
// may decide, and only after that is the terminal asked. Where it reports both, kitty is taken
// before sixels. The value none makes canShow false, though mode still reads Symbols.
TEST(PictureChoice, SettingThenEnvironmentThenTheTerminalsAnswer) {
  struct Case {
    std::vector<std::string> environment;
    std::string answer;  // what the terminal says when asked
    bool asked;
    bool canShow;
    PictureMode mode;
  } cases[] = {
      {{"TERM=xterm", "KELO_GRAPHICS=sixels"}, "", false, true, PictureMode::Sixels},
      {{"TERM=xterm-kitty", "KELO_GRAPHICS=Symbols"}, "", false, true, PictureMode::Symbols},
      {{"TERM=xterm", "KELO_GRAPHICS=KITTY"}, "", false, true, PictureMode::Kitty},
      {{"TERM=xterm-kitty", "KELO_GRAPHICS=none"}, "", false, false, PictureMode::Symbols},
      {{"TERM=xterm", "KELO_GRAPHICS=bogus"}, "\x1b[?63;4c", true, true, PictureMode::Sixels},
      {{"TERM=xterm-kitty"}, "", false, true, PictureMode::Kitty},
      {{"TERM=mlterm"}, "", false, true, PictureMode::Sixels},
      {{"TERM=xterm", "TMUX=/tmp/tmux-0/default,1,0"}, "\x1b[?63;4c", false, true, PictureMode::Symbols},
      {{"TERM=linux"}, "\x1b[?63;4c", false, true, PictureMode::Symbols},
      {{"TERM=xterm"}, "\x1b[?63;1;4c", true, true, PictureMode::Sixels},
      {{"TERM=xterm-256color"}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", true, true, PictureMode::Kitty},
      {{"TERM=xterm"}, "\x1b[?62;1c", true, true, PictureMode::Symbols},
      {{"TERM=xterm"}, "", true, true, PictureMode::Symbols},  // no answer in time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.back());
    bool asked = false;
    const platform::PictureChoice choice = platform::ChoosePictureMode(c.environment, [&] {
      // Notes that the question was put, so that a needless query fails the case even if the mode
      // comes out right.
      asked = true;
      return c.answer;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(choice.canShow, c.canShow);
    EXPECT_EQ(choice.mode, c.mode);
  }
}

}  // namespace
}  // namespace kelo::test
