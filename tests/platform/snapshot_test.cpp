// The snapshot comparison of the test support: what it accepts and the diff
// it shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_console.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

// Puts a small framed box on an otherwise blank page, as the code page 437 bytes the screen holds,
// for comparison with expected text in UTF-8.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto put = [this](int row, int column, std::string_view text) {
      for (char c : text) vc.page().at(row, column++).ch = static_cast<std::uint8_t>(c);
    };
    put(2, 3, "\xDA\xC4\xC4\xBF");
    // The literals are split because a hex escape takes every hex digit that follows, and a and b
    // are hex digits.
    put(3, 3, "\xB3" "ab" "\xB3" "  tail");
    put(4, 3, "\xC0\xC4\xC4\xD9");
  }
  platform::VirtualConsole vc;
};

TEST_F(SnapshotTest, RowsAsTheyLookWithTrailingBlanksIgnored) {
  EXPECT_TRUE(ScreenRowsAre(vc.page(), 2, 3, 6, R"(
┌──┐
│ab│
└──┘
)"));
  // Columns count from 1: two blanks stand before the frame at column 3. The three blanks after
  // the text are ignored.
  EXPECT_TRUE(ScreenRowsAre(vc.page(), 3, "  │ab│  tail   "));
  EXPECT_TRUE(ScreenRowsAre(vc.page(), 1, ""));
  EXPECT_EQ(ScreenText(vc.page(), 2, 4, 3, 6), "┌──┐\n│ab│\n└──┘");
}

TEST_F(SnapshotTest, AFailureShowsEveryRowAndBothSidesOfTheOnesThatDiffer) {
  ::testing::AssertionResult r = ScreenRowsAre(vc.page(), 2, 3, 6, "┌──┐\n│aX│\n└──┘");
  ASSERT_FALSE(r);
  EXPECT_EQ(std::string(r.message()),
            "rows 2 to 4, columns 3 to 6 differ (- expected, + on the screen):\n"
            "    2 |┌──┐\n"
            "-   3 |│aX│\n"
            "+   3 |│ab│\n"
            "    4 |└──┘\n");
  EXPECT_FALSE(ScreenRowsAre(vc.page(), 25, "a\nb"));  // row 26 is off the page
}

}  // namespace
}  // namespace kelo::test
