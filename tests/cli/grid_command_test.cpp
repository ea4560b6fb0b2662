/*
 * Runs `kelo grid` for the ASCII grid output and compares the result with the same grid computed
 * in the test itself. LayoutGrid fixes the cells, ComputeGrid fills them for a GridRequest, and
 * FormatAsciiGrid gives the text that the file or standard output must match byte for byte. The
 * other tests run a table of refused commands with their exit codes and messages, and a write cut
 * short by a limit on file size. In each test a count of the files in the temporary directory
 * shows that no partial output stays behind.
 */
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
  // The command is later run without --time, which must mean the end of the last step.
  request.time = LastStepTime(field);
  const auto drawdown = ComputeGrid(field, *layout, request, message);
  // The request is changed only after the drawdown is computed; with an elevation the grid holds
  // water levels instead of drawdowns.
  request.time = 1.25;
  request.elevation = 812.5;
  const auto level = ComputeGrid(field, *layout, request, message);
  ASSERT_TRUE(drawdown && level) << message;

  Outcome o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--asc", "d.asc"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(dir.read("d.asc"), FormatAsciiGrid(*layout, *drawdown));
  EXPECT_EQ(FileCount(dir), 2u);  // nothing staged is left
  // Three threads must give the same bytes as the direct call.
  o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--time", "1.25", "--elevation",
            "812.5", "--threads", "3", "--asc", "-"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, FormatAsciiGrid(*layout, *level));
  // The default extent: the wells with a margin.
  o = Kelo({"grid", "five.kel", "--cell", "50", "--asc", "w.asc"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  // Eighteen characters cover just the two header lines with the grid's size: nine for each, line
  // ends included.
  EXPECT_EQ(dir.read("w.asc").substr(0, 18), "ncols 38\nnrows 28\n");
}

TEST(GridCommandTest, Refusals) {
  kelo::test::TempDir dir;
  WellField field = SmallField(1);
  field.pumpingWellCount = 0;
  SaveProject(dir, "none.kel", field);
  SaveProject(dir, "one.kel", SmallField(1));
  field = SmallField(1);
  field.stepDays = 0;
  field.stepMinutes = 0;
  SaveProject(dir, "nosteps.kel", field);
  // Drawdowns that are no finite numbers, as `kelo run` refuses them: a
  // transmissivity near 0 without storage (infinite), and two wells at one
  // place pumping and injecting near the largest double (not a number).
  field = SmallField(1);
  field.aquifer.transmissivity = 1e-310;
  field.aquifer.storage = 0;
  // 1e-310 is below the smallest normal double, so this first makes sure that the project
  // SaveProject returns still holds it; rounded to 0 it would test another case.
  EXPECT_EQ(SaveProject(dir, "tiny.kel", field).aquifer.transmissivity, 1e-310);
  field = SmallField(1);
  field.pumpingWell(1) = {600, 500, 1e308, 0, "PW-1"};
  field.pumpingWell(2) = {600, 500, -1e308, 0, "PW-2"};
  // An infinite drawdown and its opposite add up to not a number, so both huge rates must survive
  // the saving.
  EXPECT_EQ(SaveProject(dir, "opposite.kel", field).pumpingWell(2).discharge, -1e308);
  const std::string invalid = "Invalid Aquifer Data-Please check for zeros\n";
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
      {{"grid", "one.kel", "--cell", "10", "--time", "0", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --time: the time must be a positive number of days\n"},
      {{"grid", "one.kel", "--cell", "10", "--time", "-2.5", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --time: the time must be a positive number of days\n"},
      {{"grid", "nosteps.kel", "--cell", "10", "--asc", "g.asc"},
       kExitFailure,
       "kelo: nosteps.kel: the project's time steps add up to no time; give --time DAYS\n"},
      {{"grid", "one.kel", "--cell", "10", "--threads", "-1", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --threads: give 0 (all cores) or a number of threads up to 1024\n"},
      {{"grid", "one.kel", "--cell", "10", "--threads", "1025", "--asc", "g.asc"},
       kExitUsage,
       "kelo: --threads: give 0 (all cores) or a number of threads up to 1024\n"},
      {{"grid", "tiny.kel", "--cell", "10", "--asc", "g.asc"}, kExitFailure, "kelo: tiny.kel: " + invalid},
      {{"grid", "opposite.kel", "--cell", "10", "--asc", "g.asc"}, kExitFailure, "kelo: opposite.kel: " + invalid},
      {{"grid", "opposite.kel", "--cell", "10", "--elevation", "850", "--threads", "3", "--asc", "-"},
       kExitFailure,
       "kelo: opposite.kel: " + invalid},
      // The output is staged before the computing that would find the
      // invalid data.
      {{"grid", "tiny.kel", "--cell", "10", "--asc", "none/g.asc"},
       kExitFailure,
       "kelo: none/g.asc: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[3];
    // An empty text in the table means that only the code, the "kelo: " prefix and the silent
    // standard output are checked.
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(o.err.rfind("kelo: ", 0), 0u) << o.err;
    // Holds for --asc - as well: a grid with invalid drawdowns must be refused before any of it is
    // printed.
    EXPECT_EQ(o.out, "");
  }
  // The five projects saved above, and no g.asc from any refusal.
  EXPECT_EQ(FileCount(dir), 5u);
  // The same refusal as a run of the same projects.
  for (const char* project : {"tiny.kel", "opposite.kel"}) {
    const Outcome o = Kelo({"run", project, "--xyz", "r.xyz", "--elevation", "850"});
    EXPECT_EQ(o.code, kExitFailure);
    EXPECT_EQ(o.err, "kelo: " + std::string(project) + ": " + invalid);
  }
}

// A write that fails part way (a full disk) leaves the old file as it was
// and no temporary file, and says why.
TEST(GridCommandTest, AFailedWriteLeavesTheOldFile) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  dir.write("g.asc", "old grid\n");
  {
    // Plays the full disk: a file may grow to 100000 bytes, far less than the grid needs. The
    // block ends the limit before the checks below read files.
    kelo::test::FileSizeLimit limit(100000);
    ASSERT_TRUE(limit.set());
    // 1000 x 1000 cells, some 8 MB.
    const Outcome o = Kelo({"grid", "one.kel", "--cell", "2", "--extent", "0", "0", "2000", "2000", "--asc", "g.asc"});
    EXPECT_EQ(o.code, kExitFailure);
    EXPECT_EQ(o.err, "kelo: g.asc: File too large\n");
  }
  EXPECT_EQ(dir.read("g.asc"), "old grid\n");
  // The project and the old grid; a temporary file left behind would make three.
  EXPECT_EQ(FileCount(dir), 2u);
}

}  // namespace
}  // namespace kelo::cli::test
