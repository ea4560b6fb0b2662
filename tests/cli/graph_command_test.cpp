#include <filesystem>
#include <memory>
#include <string>

#include "batch_fixture.h"
#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/print_graph.h"
#include "graph/resources.h"
#include "graphics/graphics.h"
#include "graphics/png.h"
#include "printer/print_preview.h"
#include "screen/screen.h"

namespace kelo::cli::test {
namespace {

constexpr const char* kGraphFile =
    "        0.50000         0.91\r\n        1.00000         2.40\r\n        1.50000         3.05\r\n"
    "        2.00000         3.52\r\n        2.50000         3.81\r\n";

// The plot of the menus' graph command for the file, in `colours`.
std::unique_ptr<graphics::GraphicsScreen> Plot(const std::string& path, const std::string& title, bool reversed,
                                               const GraphColours& colours) {
  GraphData data;
  EXPECT_EQ(LoadGraphFile(path, data), GraphLoadOutcome::Loaded);
  auto g = std::make_unique<graphics::GraphicsScreen>();
  PlotGraph(*g, data, title, reversed, colours);
  return g;
}

GraphColours ColoursOf(const ColorScheme& scheme) { return SchemeGraphColours(scheme); }

TEST(GraphCommandTest, ThePictureIsTheMenusPlot) {
  kelo::test::TempDir dir;
  dir.write("well.dat", kGraphFile);
  const std::string path = (dir.path() / "well.dat").string();

  // Without kelo.sys: the default colours.
  // The drawdown axis as F8 first draws it (Y-Reversed True).
  Outcome o = Kelo({"graph", "well.dat", "--png", "graph.png", "--title", "Pumping test"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(dir.read("graph.png"), graphics::EncodePng(*Plot(path, "Pumping test", true, ColoursOf(ColorSet))));
  o = Kelo({"graph", "well.dat", "--png", "-", "--no-reversed"});
  EXPECT_EQ(o.out, graphics::EncodePng(*Plot(path, "", false, ColoursOf(ColorSet))));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "kelo.sys"));  // not written

  // With kelo.sys: its graph colours (entries 13 to 17 of the colour half).
  const int graphEntries[] = {1, 14, 2, 5, 12};
  ColorScheme scheme = ColorSet;
  std::string sys;
  for (int i = 0; i < 13; ++i) sys += std::to_string(ColorSet.entry[static_cast<std::size_t>(i)]) + "\r\n";
  for (int i = 0; i < 5; ++i) {
    sys += std::to_string(graphEntries[i]) + "\r\n";
    scheme.entry[static_cast<std::size_t>(13 + i)] = static_cast<std::uint8_t>(graphEntries[i]);
  }
  for (int i = 0; i < 18; ++i) sys += "7\r\n";
  dir.write("kelo.sys", sys);
  o = Kelo({"graph", "well.dat", "--png", "-", "--reversed"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, graphics::EncodePng(*Plot(path, "", true, ColoursOf(scheme))));
}

TEST(GraphCommandTest, Refusals) {
  kelo::test::TempDir dir;
  dir.write("text.dat", "time drawdown\r\n");
  dir.write("flat.dat", "1 0\r\n2 0\r\n");
  dir.write("well.dat", kGraphFile);
  const Refusal cases[] = {
      {{"graph", "missing.dat", "--png", "g.png"}, kExitFailure, "kelo: missing.dat: No such file or directory\n"},
      {{"graph", "text.dat", "--png", "g.png"},
       kExitFailure,
       "kelo: text.dat: holds something that is not a number; it is no time-drawdown file\n"},
      {{"graph", "flat.dat", "--png", "g.png"},
       kExitFailure,
       "kelo: flat.dat: has no drawdown above 0; there is nothing to plot\n"},
      {{"graph", "well.dat", "--png", "none/g.png"}, kExitFailure, "kelo: none/g.png: No such file or directory\n"},
      {{"graph", "well.dat"}, kExitUsage, ""},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[1];
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
  }
  EXPECT_EQ(FileCount(dir), 3u);
}

// The printed graph is the first bit plane of the plot drawn in the
// printer's colours: the preview of its bands shows every dot of it, in
// each of the five bit-image modes, at the width of a column of the mode.
TEST(GraphCommandTest, ThePreviewOfAPrintedGraphIsItsFirstBitPlane) {
  kelo::test::TempDir dir;
  dir.write("well.dat", kGraphFile);
  const auto g = Plot((dir.path() / "well.dat").string(), "Printed", false, kPrinterGraphColours);
  const struct {
    int mode;
    int units;  // 1/720 inch a column: 720 / density
  } modes[] = {{1, 6}, {2, 6}, {3, 3}, {4, 9}, {6, 8}};
  for (const auto& m : modes) {
    std::string bytes;
    AppendScreenImage(*g, m.mode, bytes);
    std::vector<PreviewPage> pages;
    const auto notices = RenderPrinterBytes(bytes, [&](const PreviewPage& page, int) {
      pages.push_back(page);
      return true;
    });
    EXPECT_TRUE(notices.empty()) << m.mode;
    ASSERT_EQ(pages.size(), 1u) << m.mode;
    int wrong = 0, dots = 0;
    for (int y = 0; y <= g->maxY(); ++y)
      for (int x = 0; x <= g->maxX(); ++x) {
        const bool dot = (g->pixel(x, y) & 1) != 0;
        dots += dot;
        const int left = x * m.units / 3;  // pixels of 1/240 inch
        for (int row = 3 * y; row < 3 * y + 3; ++row)
          if (pages[0].ink(left, row) != dot) ++wrong;
      }
    EXPECT_GT(dots, 1000) << m.mode;
    EXPECT_EQ(wrong, 0) << m.mode;
  }
}

}  // namespace
}  // namespace kelo::cli::test
