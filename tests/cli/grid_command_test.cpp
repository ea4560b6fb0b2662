#include <filesystem>
#include <string>

#include "batch_fixture.h"
#include "cli/grid.h"

namespace kelo::cli::test {
namespace {

TEST(GridCommandTest, WritesTheGridOfTheProject) {
  kelo::test::TempDir dir;
  const WellField field = SaveProject(dir, "five.kel", SmallField(5));
  std::string message;
  const auto layout = LayoutGrid(field, 25, GridExtent{0, 0, 2000, 1000}, message);
  ASSERT_TRUE(layout) << message;
  GridRequest request;
  request.time = LastStepTime(field);
  const auto drawdown = ComputeGrid(field, *layout, request, message);
  request.time = 1.25;
  request.elevation = 812.5;
  const auto level = ComputeGrid(field, *layout, request, message);
  ASSERT_TRUE(drawdown && level) << message;

  Outcome o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--asc", "d.asc"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(dir.read("d.asc"), FormatAsciiGrid(*layout, *drawdown));
  o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--time", "1.25", "--elevation",
            "812.5", "--threads", "3", "--asc", "-"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, FormatAsciiGrid(*layout, *level));
  // The default extent: the wells with a margin.
  o = Kelo({"grid", "five.kel", "--cell", "50", "--asc", "w.asc"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(dir.read("w.asc").substr(0, 18), "ncols 38\nnrows 28\n");
}

TEST(GridCommandTest, Refusals) {
  kelo::test::TempDir dir;
  WellField field = SmallField(1);
  field.pumpingWellCount = 0;
  SaveProject(dir, "none.kel", field);
  SaveProject(dir, "one.kel", SmallField(1));
  const Refusal cases[] = {
      {{"grid", "missing.kel", "--cell", "10", "--asc", "g.asc"},
       kExitFailure,
       "kelo: missing.kel: No such file or directory\n"},
      {{"grid", "none.kel", "--cell", "10", "--asc", "g.asc"},
       kExitFailure,
       "kelo: none.kel: the project has no pumping wells to place the grid around; give --extent\n"},
      {{"grid", "one.kel", "--cell", "0", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --cell: the cell size must be a positive number of feet\n"},
      {{"grid", "one.kel", "--cell", "10", "--extent", "5", "0", "5", "10", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --extent: give XMIN YMIN XMAX YMAX with XMAX above XMIN and YMAX above YMIN\n"},
      {{"grid", "one.kel", "--cell", "0.01", "--asc", "g.asc"}, kExitFailure, ""},  // too many cells
      {{"grid", "one.kel", "--cell", "10", "--asc", "none/g.asc"},
       kExitFailure,
       "kelo: none/g.asc: No such file or directory\n"},
      {{"grid", "one.kel", "--cell", "10", "--extent", "1", "2", "3", "--asc", "g.asc"}, kExitUsage, ""},
      {{"grid", "one.kel", "--asc", "g.asc"}, kExitUsage, ""},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[3];
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(o.err.rfind("kelo: ", 0), 0u) << o.err;
  }
  EXPECT_EQ(FileCount(dir), 2u);
}

}  // namespace
}  // namespace kelo::cli::test
