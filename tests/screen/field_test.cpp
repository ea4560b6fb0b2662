// Field entry on the virtual console: the keys of the field editor, the exit
// byte, and integer and real entry with their error boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>

#include "platform/keys.h"
#include "platform/virtual_console.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::ScriptExhausted;
using platform::VirtualConsole;

// Fields are drawn inside a window whose inside starts at screen column 11,
// row 6; window position (3, 2) is screen column 13, row 7.
constexpr int kFieldColumn = 3, kFieldRow = 2;
constexpr int kScreenColumn = 13, kScreenRow = 7;

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    OpenWindow(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 10, 5, 70, 10, window);
  }
  void TearDown() override { CloseWindow(window); }

  struct Edited {
    std::string text;
    bool escaped = false;
    std::uint8_t exit = 0;
  };
  Edited Edit(std::string text, int maxLength, std::string_view keys, std::uint8_t exitIn = 0,
              std::string_view prompt = "") {
    test::TypeKeys(vc, keys);
    Edited e{std::move(text), false, exitIn};
    e.escaped = !EditField({kFieldRow, kFieldColumn}, maxLength, prompt, e.text, e.exit);
    return e;
  }

  // The error box of numeric entry, on screen rows 12 to 15.
  bool ErrorBoxOpen() const { return vc.text(12, 1, 1) == "\xDA" && vc.text(12, 37, 7) == " ERROR "; }

  // The error box's message row: the message centred in the 78 columns
  // inside the frame, starting no further left than the first of them and
  // cut at the last.
  static std::string BoxRow(const std::string& message) {
    std::string row = "\xB3" + std::string(78, ' ') + "\xB3";
    const std::string shown = message.substr(0, 78);
    int column = std::max(1, (78 - static_cast<int>(shown.size())) / 2);
    row.replace(static_cast<std::size_t>(column), shown.size(), shown);
    return row;
  }

  VirtualConsole vc;
  SavedWindow window;
};

TEST_F(FieldTest, ACallerDrivesOneFieldKeyByKeyAndKeepsTheKeysItWants) {
  // A table editor reads the keys itself: PgDn is its own, the rest go to
  // the field, and the outcome is the one EditField would give.
  FieldEditor field({kFieldRow, kFieldColumn}, 7, "Id", "PW1", 1);
  field.show();
  EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, 10), "Id PW1    ");
  EXPECT_TRUE(vc.page().cursorVisible);
  EXPECT_EQ(vc.page().cursorColumn, kScreenColumn + 6);  // behind the text
  int ownKeys = 0;
  const Key script[] = {CharKey('X'), CharKey('Y'), Key::PgDn, Key::Backspace, CharKey('Z'), Key::Up, CharKey('Q')};
  for (Key key : script) {
    if (key == Key::PgDn) {
      ++ownKeys;
      continue;
    }
    if (field.handleKey(key)) break;
  }
  EXPECT_EQ(ownKeys, 1);
  EXPECT_TRUE(field.ended());
  EXPECT_FALSE(field.escaped());
  EXPECT_EQ(field.exitCode(), 2);  // Up, allowed by the starting byte 1
  EXPECT_EQ(field.text(), "XZ");
  EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, 10), "Id XZ     ");
  EXPECT_TRUE(field.handleKey(CharKey('Q')));  // an ended field takes no more keys
  EXPECT_EQ(field.text(), "XZ");
}

TEST_F(FieldTest, EditingKeys) {
  struct Case {
    const char* initial;
    int maxLength;
    const char* keys;
    const char* result;
    int bells;
  } cases[] = {
      // The first key: a character replaces the text, an editing key keeps it.
      {"100", 9, "5<Enter>", "5", 0},
      {"100", 9, "<Right><Enter>", "100", 1},  // behind the text: the bell
      {"100", 9, "<Left>7<Enter>", "107", 0},
      {"100", 9, "<BS><Enter>", "10", 0},
      {"100", 9, "<Del><Enter>", "100", 0},     // nothing under the cursor
      {"100", 9, " <Enter>", "100 ", 0},        // the blank is kept, as typed
      {"100", 9, "<F1>5<Enter>", "1005", 0},    // a key ignored first still keeps the text
      {"100", 9, "~<Enter>", "", 0},            // empties, but is not typed
      {"100", 9, "<Left>~<Enter>", "100", 0},   // later: ignored like any unknown key
      {"", 9, "a b <Enter>", "a b ", 0},
      // Overwrite, Del and Backspace inside the text.
      {"1234", 9, "<Left><Left><Left>9<Enter>", "1934", 0},
      {"1234", 9, "<Left><Left><Left><Del><Enter>", "134", 0},
      {"1234", 9, "<Left><Left><Left><Del>x<Enter>", "1x4", 0},  // the cursor stays put
      {"1234", 9, "<Left><Left><BS><Enter>", "134", 0},           // the gap closes
      {"1234", 9, "<Left><Left><BS>x<Enter>", "1x4", 0},
      {"1234", 9, "<Left><Left><Left><Left><Right><Right><Right><Right><Right><Enter>", "1234", 1},
      // The bell at the edges, and nothing changes there.
      {"12", 9, "<Left><Left><Left><Enter>", "12", 1},
      {"12", 9, "<Left><Left><BS><Enter>", "12", 1},
      {"", 7, "abcdefgh<Enter>", "abcdefg", 1},
      {"", 7, "abcdefg<Right><Enter>", "abcdefg", 0},  // past the maximum Right does nothing
      {"123456789", 5, " <Enter>", "123456789", 1},    // a longer text stays whole, nothing added
      {"123456789", 5, "<Left><Del><Enter>", "12345678", 0},
      // Keys without a meaning here are ignored without a sound.
      {"12", 9, "<PgUp><PgDn><Ins><Tab><F10>\x7f<Enter>", "12", 0},
  };
  for (const Case& c : cases) {
    vc.resetCounters();
    Edited e = Edit(c.initial, c.maxLength, c.keys);
    SCOPED_TRACE(std::string(c.initial) + " with " + c.keys);
    EXPECT_EQ(e.text, c.result);
    EXPECT_FALSE(e.escaped);
    EXPECT_EQ(e.exit, 1);
    EXPECT_EQ(vc.bells(), c.bells);
    EXPECT_EQ(vc.errorTones(), 0);
    EXPECT_EQ(vc.pendingKeys(), 0u);
    // The field shows what was returned, blanks behind it.
    EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, static_cast<int>(std::string(c.result).size()) + 1),
              std::string(c.result) + " ");
  }
}

TEST_F(FieldTest, EscLeavesTheTextAlone) {
  Edited e = Edit("100", 9, "55<Esc>", 1);
  EXPECT_EQ(e.text, "100");
  EXPECT_TRUE(e.escaped);
  EXPECT_EQ(e.exit, 0);
}

TEST_F(FieldTest, VerticalKeysEndTheFieldOnlyAfterEnter) {
  struct Case {
    std::uint8_t exitIn;
    const char* keys;
    std::uint8_t exitOut;
    const char* result;
  } cases[] = {
      {0, "<Down><Up><Home><End>5<Enter>", 1, "1005"},  // ignored
      {2, "<Down><Enter>", 1, "100"},
      {1, "<Down>", 1, "100"},
      {1, "<Up>", 2, "100"},
      {1, "<Home>", 3, "100"},
      {1, "<End>", 4, "100"},
      {1, "7<Up>", 2, "7"},
      {1, "<Enter>", 1, "100"},
  };
  for (const Case& c : cases) {
    Edited e = Edit("100", 9, c.keys, c.exitIn);
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(e.exit, c.exitOut);
    EXPECT_EQ(e.text, c.result);
    EXPECT_EQ(vc.pendingKeys(), 0u);
  }
}

TEST_F(FieldTest, PromptFieldColourAndCursor) {
  SchemeInUse()[MenuColor] = 0x1C;
  SetTextAttr(0x07);
  std::string text = "abc";
  std::uint8_t exit = 0;
  test::TypeKeys(vc, "<Left>");
  // While the field waits for a key: the cursor is on, under the character.
  EXPECT_THROW(EditField({kFieldRow, kFieldColumn}, 6, "Name:", text, exit), ScriptExhausted);
  EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, 13), "Name: abc    ");
  EXPECT_EQ(vc.text(kScreenRow, kScreenColumn + 13, 1), " ");  // nothing beyond the field
  for (int column = kScreenColumn; column < kScreenColumn + 12; ++column) EXPECT_EQ(vc.attrAt(kScreenRow, column), 0x1C);
  EXPECT_EQ(vc.attrAt(kScreenRow, kScreenColumn + 12), Attr(TextColor));
  EXPECT_TRUE(vc.page().cursorVisible);
  EXPECT_EQ(vc.page().cursorRow, kScreenRow);
  EXPECT_EQ(vc.page().cursorColumn, kScreenColumn + 6 + 2);  // on the "c"
  EXPECT_EQ(TextAttr(), 0x1C);

  // Without a prompt the field starts at the column itself; afterwards the
  // cursor is off.
  Edit("xy", 4, "<Enter>");
  EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, 5), "xy  :");
  EXPECT_FALSE(vc.page().cursorVisible);
  EXPECT_EQ(TextAttr(), 0x1C);
}

// Integer and real entry.

class NumberTest : public FieldTest {
 protected:
  std::int16_t ReadInteger(std::int16_t value, int low, int high, std::string_view keys, int maxLength = 9) {
    test::TypeKeys(vc, keys);
    ReadNumber({kFieldRow, kFieldColumn}, low, high, maxLength, value, "", exit);
    return value;
  }
  double ReadReal(double value, double low, double high, int messageWidth, int width, int decimals,
                  std::string_view keys, int maxLength = 17) {
    test::TypeKeys(vc, keys);
    ReadNumber({kFieldRow, kFieldColumn}, low, high, messageWidth, width, decimals, maxLength, value, "", exit);
    return value;
  }
  // Runs until the script ends inside the error box and returns the box's
  // message row (screen row 13); then puts the screen and the window back as
  // they were, since the box was left open.
  template <class Read>
  std::string BoxAfter(Read read) {
    auto cells = vc.page().cells;
    TextWindow current = CurrentWindow();
    std::string row = "field ended";
    try {
      read();
    } catch (const ScriptExhausted&) {
      vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
      row = ErrorBoxOpen() ? vc.rowText(13) : std::string("no box");
    }
    vc.page().cells = cells;
    SetWindow(current);
    return row;
  }
  std::uint8_t exit = 0;
};

TEST_F(NumberTest, IntegerTexts) {
  enum Outcome { Accepted, FormatError, RangeError };
  struct Case {
    const char* keys;
    Outcome outcome;
    std::int16_t result;
  } cases[] = {
      {"42<Enter>", Accepted, 42},
      {"<Enter>", Accepted, 5},  // untouched
      {"<BS>  7<Enter>", Accepted, 7},  // leading blanks are skipped
      {"+9<Enter>", Accepted, 9},
      {"-3<Enter>", Accepted, -3},
      {"0007<Enter>", Accepted, 7},
      {"~<Enter>", FormatError, 0},  // empty
      {" <Enter>", FormatError, 0},  // "5 ": a trailing blank
      {"1a<Enter>", FormatError, 0},
      {"1.0<Enter>", FormatError, 0},
      {"+<Enter>", FormatError, 0},
      {"- 1<Enter>", FormatError, 0},
      {"99999999999<Enter>", FormatError, 0},  // beyond 32 bits
      {"-2147483649<Enter>", FormatError, 0},
      {"2147483647<Enter>", RangeError, 0},  // 32 bits, but out of range
      {"-2147483648<Enter>", RangeError, 0},
      {"101<Enter>", RangeError, 0},
      {"-4<Enter>", RangeError, 0},
  };
  const std::string formatRow = BoxRow("Error in numeric format <PRESS RETURN TO CONTINUE>");
  const std::string rangeRow = BoxRow("Error in Range of values.  Must be =>  -3 and <= 100  <PRESS RETURN>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.outcome == Accepted) {
      EXPECT_EQ(ReadInteger(5, -3, 100, c.keys, 12), c.result);
      EXPECT_EQ(exit, 1);
      EXPECT_EQ(vc.pendingKeys(), 0u);
      continue;
    }
    EXPECT_EQ(BoxAfter([&] { ReadInteger(5, -3, 100, c.keys, 12); }), c.outcome == FormatError ? formatRow : rangeRow);
    // Any key closes the box; Esc then keeps the value the field started with.
    EXPECT_EQ(ReadInteger(5, -3, 100, std::string(c.keys) + "x<Esc>", 12), 5);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(vc.pendingKeys(), 0u);
  }
}

TEST_F(NumberTest, ErrorBoxThenAnotherTryOnTheTextAsLeft) {
  test::TypeKeys(vc, "101<Enter>");
  std::int16_t value = 5;
  auto before = vc.page().cells;
  EXPECT_THROW(ReadNumber({kFieldRow, kFieldColumn}, 1, 100, 9, value, "", exit), ScriptExhausted);
  vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
  EXPECT_TRUE(ErrorBoxOpen());
  EXPECT_EQ(vc.rowText(13), BoxRow("Error in Range of values.  Must be =>   1 and <= 100  <PRESS RETURN>"));
  EXPECT_EQ(vc.attrAt(12, 1), Attr(FrameOnErrorBoxes));
  EXPECT_EQ(vc.attrAt(12, 37), Attr(WindowFrame));  // the title
  EXPECT_EQ(vc.attrAt(14, 2), Attr(BackgroundForErrorMessages));
  EXPECT_EQ(vc.attrAt(13, 6), Attr(BackgroundForErrorMessages));
  EXPECT_EQ(vc.text(15, 1, 3), "\xC0\xC4\xC4");
  EXPECT_EQ(vc.text(15, 80, 1), "\xD9");
  EXPECT_EQ(value, 5);
  vc.page().cells = before;
  SetWindow(11, 6, 69, 9);

  // The box closes on any key (an extended one too) and puts back what it
  // covered; Backspace then edits the refused text.
  before = vc.page().cells;
  EXPECT_EQ(ReadInteger(5, 1, 100, "101<Enter><F5><BS><Enter>"), 10);
  for (int row = 11; row <= 16; ++row) {
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(vc.page().at(row, column), before[static_cast<std::size_t>((row - 1) * 80 + column - 1)]);
    }
  }
  EXPECT_EQ(ReadInteger(5, 1, 100, "101<Enter>x5<Enter>"), 5);  // the first key empties again
  EXPECT_EQ(ReadInteger(5, 1, 100, "0<Enter>x200<Enter>y<Esc>"), 5);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(vc.pendingKeys(), 0u);
}

TEST_F(NumberTest, RangeMessages) {
  struct Case {
    const char* what;
    bool real;
    double low, high;
    int messageWidth, decimals;
    const char* message;
  } cases[] = {
      {"steps", false, 1, 100, 0, 0, "Error in Range of values.  Must be =>   1 and <= 100  <PRESS RETURN>"},
      {"grid counts", false, 1, 1600, 0, 0, "Error in Range of values.  Must be =>   1 and <=1600  <PRESS RETURN>"},
      {"grid spacing", true, 1, 1000000, 1, 0,
       "Error in Range of values.  Must be => 1 and <=1000000  <PRESS RETURN>"},
      {"grid origin", true, -1000000, 1000000, 9, 0,
       "Error in Range of values.  Must be =>  -1000000 and <=  1000000  <PRESS RETURN>"},
      {"transmissivity", true, 0, 1000000000, 8, 0,
       "Error in Range of values.  Must be =>        0 and <=1000000000  <PRESS RETURN>"},
      {"days per step", true, 0.0001, 9999999, 9, 0,
       "Error in Range of values.  Must be =>         0 and <=  9999999  <PRESS RETURN>"},
      {"thickness", true, 0, 1000000, 3, 0, "Error in Range of values.  Must be =>   0 and <=1000000  <PRESS RETURN>"},
      {"specific yield", true, 0, 0.5, 5, 1,
       "Error in Range of values.  Must be =>   0.0 and <=  0.5  <PRESS RETURN>"},
      {"storage coefficient", true, 0, 0.01, 8, 2,
       "Error in Range of values.  Must be =>     0.00 and <=    0.01  <PRESS RETURN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string row;
    if (c.real) {
      row = BoxAfter([&] { ReadReal(1, c.low, c.high, c.messageWidth, 9, c.decimals, "-9999999<Enter>"); });
    } else {
      row = BoxAfter([&] { ReadInteger(1, static_cast<int>(c.low), static_cast<int>(c.high), "9999<Enter>"); });
    }
    EXPECT_EQ(row, BoxRow(c.message));
  }
}

// Messages wider than the 78 columns inside the box start at its first
// inside column and are cut at its last: the frame stays whole.
TEST_F(NumberTest, RangeMessagesWiderThanTheBox) {
  struct Case {
    double low, high;
    int messageWidth, decimals;
    const char* message;
  } cases[] = {
      {-9999999.9, 9999999.9, 10, 1,
       "Error in Range of values.  Must be => -9999999.9 and <= 9999999.9  <PRESS RETURN>"},
      {0.00000001, 100000000, 10, 0,
       "Error in Range of values.  Must be =>          0 and <= 100000000  <PRESS RETURN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string shown;
    BoxAfter([&] {
      try {
        ReadReal(1, c.low, c.high, c.messageWidth, 10, c.decimals, "~-1e10<Enter>");
      } catch (const ScriptExhausted&) {
        vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
        shown = vc.text(12, 79, 2) + vc.rowText(13);
        throw;
      }
    });
    EXPECT_EQ(shown, "\xC4\xBF\xB3" + std::string(c.message).substr(0, 78) + "\xB3");
  }
}

TEST_F(NumberTest, RealTexts) {
  struct Case {
    const char* keys;
    double result;  // 99 when the text is refused
  } cases[] = {
      {"12.5<Enter>", 12.5},
      {"-3<Enter>", -3},
      {"+2.5e2<Enter>", 250},
      {"15E-1<Enter>", 1.5},
      {".5<Enter>", 0.5},
      {"5.<Enter>", 5},
      {"<BS><Enter>", 7.2},  // "     7.2": leading blanks are skipped
      {"1,5<Enter>", 99},
      {"12.5 <Enter>", 99},
      {"e5<Enter>", 99},
      {"1e<Enter>", 99},
      {"1e+<Enter>", 99},
      {".<Enter>", 99},
      {"inf<Enter>", 99},
      {"nan<Enter>", 99},
      {"0x10<Enter>", 99},
      {"--1<Enter>", 99},
      {"1e999<Enter>", 99},
      {"~<Enter>", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.result != 99) {
      EXPECT_DOUBLE_EQ(ReadReal(7.25, -1000, 1000, 9, 9, 2, c.keys), c.result);
      EXPECT_EQ(vc.pendingKeys(), 0u);
    } else {
      EXPECT_EQ(BoxAfter([&] { ReadReal(7.25, -1000, 1000, 9, 9, 2, c.keys); }),
                BoxRow("Error in numeric format <PRESS RETURN TO CONTINUE>"));
      EXPECT_DOUBLE_EQ(ReadReal(7.25, -1000, 1000, 9, 9, 2, std::string(c.keys) + "x<Esc>"), 7.25);
    }
  }
}

TEST_F(NumberTest, RealStartingText) {
  // Right-aligned in the width with the decimals, no point with 0 decimals;
  // with the more decimals a value needs to be shown exactly, when they fit
  // the field.
  struct Case {
    double value;
    int width, decimals, maxLength;
    const char* shown;
  } cases[] = {
      {12.5, 7, 1, 17, "   12.5 "},
      {1440, 9, 0, 17, "     1440 "},
      {0.0001, 4, 2, 17, "0.0001 "},
      {0.5, 9, 0, 9, "      0.5 "},
      {12.345, 10, 1, 10, "    12.345 "},
      {123456.75, 4, 1, 17, "123456.75 "},  // wider when it needs more
      {123456.75, 4, 1, 8, "123456.8"},     // the exact text would not fit
      {0.1 + 0.2, 9, 2, 17, "     0.30 "},  // no text of 17 reads back as it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_THROW(ReadReal(c.value, 0, 1e9, 9, c.width, c.decimals, "", c.maxLength), ScriptExhausted);
    EXPECT_EQ(vc.text(kScreenRow, kScreenColumn, static_cast<int>(std::string(c.shown).size())), c.shown);
  }
  // Editing the starting text: leading blanks are skipped.
  EXPECT_DOUBLE_EQ(ReadReal(12.5, 0, 100, 9, 7, 1, "<Left>7<Enter>"), 12.7);
}

TEST_F(NumberTest, UntouchedRealFieldKeepsTheStoredValue) {
  // Shown as "0.0001" and "0.5" where the field has room; where it has not
  // ("0.00" in 4, "0" in 1), accepting the text as it stands still keeps the
  // value itself.
  EXPECT_DOUBLE_EQ(ReadReal(0.0001, 0, 0.01, 8, 4, 2, "<Enter>"), 0.0001);
  EXPECT_DOUBLE_EQ(ReadReal(0.0001, 0, 0.01, 8, 4, 2, "<Enter>", 4), 0.0001);
  EXPECT_DOUBLE_EQ(ReadReal(0.5, 0.0001, 9999999, 9, 9, 0, "<Enter>"), 0.5);
  EXPECT_DOUBLE_EQ(ReadReal(0.5, 0.0001, 9999999, 9, 1, 0, "<Enter>", 1), 0.5);
  EXPECT_DOUBLE_EQ(ReadReal(0.1 + 0.2, 0, 1, 9, 9, 2, "<Enter>"), 0.1 + 0.2);
  EXPECT_DOUBLE_EQ(ReadReal(0.0001, 0, 0.01, 8, 4, 2, "0<Enter>"), 0.0);
  // The stored value must still lie in the range.
  EXPECT_EQ(BoxAfter([&] { ReadReal(0.3, 0, 0.01, 8, 4, 2, "<Enter>"); }),
            BoxRow("Error in Range of values.  Must be =>     0.00 and <=    0.01  <PRESS RETURN>"));
  EXPECT_DOUBLE_EQ(ReadReal(0.3, 0, 0.01, 8, 4, 2, "<Enter>x<Esc>"), 0.3);
  EXPECT_DOUBLE_EQ(ReadReal(0.3, 0, 0.01, 8, 4, 2, "<Enter>x.005<Enter>"), 0.005);
}

TEST_F(NumberTest, ExitByteGoesThroughTheField) {
  exit = 1;
  EXPECT_EQ(ReadInteger(5, 1, 100, "<Up>"), 5);
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(ReadInteger(5, 1, 100, "<Down>8<Enter>"), 58);  // 2: Down is ignored
  EXPECT_EQ(exit, 1);
  EXPECT_DOUBLE_EQ(ReadReal(2, 0, 10, 3, 3, 0, "3<End>"), 3);
  EXPECT_EQ(exit, 4);
}

}  // namespace
}  // namespace kelo
