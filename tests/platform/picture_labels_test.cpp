#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/console.h"
#include "platform/picture.h"

namespace kelo::test {
namespace {

using platform::LabelCell;
using platform::PictureLabel;

// The labels as rows of text on an 80 x 25 grid of blanks ('.' here), with
// the colour of the first character.
std::vector<std::string> Grid(const std::vector<PictureLabel>& labels, std::uint8_t* firstColour = nullptr) {
  std::vector<std::string> grid(25, std::string(80, '.'));
  const std::vector<LabelCell> cells = platform::PlaceLabels(labels, 80, 25);
  for (const LabelCell& c : cells) grid[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = static_cast<char>(c.ch);
  if (firstColour != nullptr && !cells.empty()) *firstColour = cells.front().colour;
  return grid;
}

TEST(PictureLabels, GoToTheNearestCells) {
  struct Case {
    const char* what;
    std::vector<PictureLabel> labels;
    int row;
    int column;
    const char* text;  // read left to right, or top to bottom for a vertical label
    bool vertical;
  } cases[] = {
      {"8-pixel text at a cell's corner", {{16, 38, 32, 8, false, 3, "Time"}}, 2, 2, "Time", false},
      {"centred on its box's middle", {{300, 0, 40, 20, false, 3, "ab"}}, 0, 39, "ab", false},
      {"the row through the middle", {{0, 470, 8, 8, false, 3, "x"}}, 24, 0, "x", false},
      {"cut at the right edge", {{624, 0, 24, 8, false, 3, "abc"}}, 0, 78, "ab", false},
      {"vertical, read from the top", {{1, 200, 8, 24, true, 3, "abc"}}, 10, 0, "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t colour = 0;
    const std::vector<std::string> grid = Grid(c.labels, &colour);
    EXPECT_EQ(colour, 3);
    std::string read;
    for (std::size_t i = 0; c.text[i] != 0; ++i) {
      const int r = c.vertical ? c.row + static_cast<int>(i) : c.row;
      const int col = c.vertical ? c.column : c.column + static_cast<int>(i);
      read += grid.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(col));
    }
    EXPECT_EQ(read, c.text);
  }
}

TEST(PictureLabels, ALabelTouchingAnEarlierOneMovesOrIsLeftOut) {
  // Numbers along an axis closer than their length, 4.4 rows down: those
  // that would touch move to the row above.
  std::vector<PictureLabel> labels;
  for (int i = 0; i < 6; ++i) labels.push_back({i * 40, 100, 40, 9, false, 2, std::to_string(i) + "0.00"});
  std::vector<std::string> grid = Grid(labels);
  EXPECT_EQ(grid[4].substr(0, 32), ".....10.00.....30.00.....50.00..");
  EXPECT_EQ(grid[5].substr(0, 32), "00.00.....20.00.....40.00.......");

  // With that row taken, every other one shows, and the last in place of
  // the one before it.
  labels.insert(labels.begin(), PictureLabel{0, 77, 640, 8, false, 2, std::string(80, '-')});
  labels.push_back({0, 300, 8, 8, false, 2, "z"});  // on another row: the run has ended
  grid = Grid(labels);
  EXPECT_EQ(grid[5].substr(0, 32), "00.00.....20.00..........50.00..");
  EXPECT_EQ(grid[15].substr(0, 2), "z.");

  // A blank cell between them is enough.
  const std::string apart = Grid({{0, 0, 32, 8, false, 2, "abcd"}, {40, 0, 16, 8, false, 2, "ef"}})[0];
  EXPECT_EQ(apart.substr(0, 8), "abcd.ef.");
}

TEST(PictureLabels, GoOnBlankCellsWhereTheyCan) {
  // The drawing beneath: rows 0 and 4 and column 0 inked all along, as
  // axes and borders are.
  std::vector<platform::SymbolCell> beneath(80 * 25);
  for (int column = 0; column < 80; ++column) {
    beneath[static_cast<std::size_t>(column)].symbol = L'\u2809';
    beneath[static_cast<std::size_t>(4 * 80 + column)].symbol = L'\u2812';
  }
  for (int row = 0; row < 25; ++row) beneath[static_cast<std::size_t>(row * 80)].symbol = L'\u2847';
  auto grid = [&](const std::vector<PictureLabel>& labels) {
    std::vector<std::string> rows(25, std::string(80, '.'));
    for (const LabelCell& c : platform::PlaceLabels(labels, 80, 25, beneath))
      rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = static_cast<char>(c.ch);
    return rows;
  };
  // On the inked row, 0.9 of the way down: to the blank row below.
  EXPECT_EQ(grid({{100, 94, 16, 2, false, 2, "ab"}})[5].substr(12, 4), ".ab.");
  // On its own with no blank row near (the top row): over the drawing all
  // the same.
  EXPECT_EQ(grid({{100, 2, 16, 2, false, 2, "ab"}})[0].substr(12, 4), ".ab.");
  // Vertical, on the inked column: to the blank one beside it.
  const std::vector<std::string> vertical = grid({{1, 200, 8, 24, true, 2, "up"}});
  EXPECT_EQ(std::string() + vertical[10][1] + vertical[11][1], "up");
  EXPECT_EQ(vertical[10][0], '.');
  // A run along the inked row: those with no blank place are left out (the
  // first would cover the inked column).
  std::vector<PictureLabel> run;
  for (int i = 0; i < 6; ++i) run.push_back({i * 40, 94, 40, 2, false, 2, std::to_string(i) + "0.00"});
  EXPECT_EQ(grid(run)[5].substr(0, 32), ".....10.00.....30.00.....50.00..");
  EXPECT_EQ(grid(run)[4].substr(0, 32), "................................");
}

TEST(PictureLabels, TheGraphicsScreenKeepsItsTexts) {
  auto g = std::make_unique<graphics::GraphicsScreen>();
  g->setColour(14);
  g->text(10, 20, "Left top");
  g->setTextStyle(graphics::kBitmapFontNumber, graphics::TextDirection::Vertical, 1);
  g->setTextJustify(graphics::HorizontalJustify::Centre, graphics::VerticalJustify::Top);
  g->text(5, 100, "Up");
  g->text(5, 100, "Up!");
  ASSERT_EQ(g->labels().size(), 3u);
  g->text(5, 100, "Up");  // over the same box again: replaces that text
  ASSERT_EQ(g->labels().size(), 3u);
  const PictureLabel& first = g->labels()[0];
  EXPECT_EQ(first.text, "Left top");
  EXPECT_EQ(first.left, 10);
  EXPECT_EQ(first.top, 20);
  EXPECT_EQ(first.width, 64);
  EXPECT_EQ(first.height, 8);
  EXPECT_FALSE(first.vertical);
  EXPECT_EQ(first.colour, 14);
  const PictureLabel& up = g->labels()[1];
  EXPECT_EQ(up.text, "Up");
  EXPECT_TRUE(up.vertical);
  EXPECT_EQ(up.left, 1);
  EXPECT_EQ(up.width, 8);
  EXPECT_EQ(up.height, 16);
  g->clear();
  EXPECT_TRUE(g->labels().empty());
}

}  // namespace
}  // namespace kelo::test
