/*
 * Writes GIS layers with `kelo grid` (GeoTIFF, contours, wells) and reads them back with GDAL's
 * own tools, so that what counts is what a GIS sees. Tool runs gdalinfo, gdal_translate or
 * ogrinfo; AsciiGridValues and ContourLines turn their text into numbers, which the tests hold
 * against the ASCII grid of the same run, the contour rules in maps, or the well function. The
 * remaining tests cover stale shapefile parts, dewatered cells, writes cut short by a size limit,
 * and refusals, where the files left in the temporary directory matter as much as the messages.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "batch_fixture.h"
#include "cli/grid.h"
#include "gis_tools.h"
#include "maps/grid_view.h"
#include "simulation/drawdown_run.h"
#include "simulation/kernel.h"

namespace kelo::cli::test {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The values of the GeoTIFF as GDAL itself reads them.
std::vector<double> TiffValues(const kelo::test::TempDir& dir, const std::string& name) {
  // Writing to /vsistdout/ makes GDAL print the converted grid, which Tool captures; the values
  // come row by row from the north, as in Kelo's own ASCII grid, so both can be compared by index.
  return AsciiGridValues(Tool("gdal_translate -q -of AAIGrid " + (dir.path() / name).string() + " /vsistdout/"));
}

TEST(GridLayersTest, GisReadsEveryLayerWithItsPlaceAndTheAsciiGridsValues) {
  kelo::test::TempDir dir;
  SaveProject(dir, "five.kel", SmallField(5));
  const std::string p = dir.path().string() + "/";
  Outcome o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--asc", "d.asc", "--tif",
                    "d.tif", "--contours", "c.gpkg", "--wells", "w.gpkg", "--crs", "EPSG:2229"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.err, "");

  const std::string info = Tool("gdalinfo " + p + "d.tif");
  // 2000 / 25 gives 80 columns and 1000 / 25 gives 40 rows. The origin is the upper left corner,
  // so y starts at 1000 and the pixel height is negative.
  for (const char* line : {"Size is 80, 40", "NAD83 / California zone 5 (ftUS)", "Origin = (0.000000000000000,1000.0",
                           "Pixel Size = (25.000000000000000,-25.000000000000000)", "Type=Float32",
                           "NoData Value=-9999", "Description = drawdown_ft"}) {
    EXPECT_TRUE(Contains(info, line)) << line << "\n" << info;
  }
  const std::vector<double> asc = AsciiGridValues(dir.read("d.asc"));
  const std::vector<double> tif = TiffValues(dir, "d.tif");
  ASSERT_EQ(asc.size(), 3200u);
  ASSERT_EQ(tif.size(), asc.size());
  // Float32 keeps about seven digits and the ASCII text is rounded, so the tolerance has a fixed
  // part and one that grows with the value.
  for (std::size_t i = 0; i < asc.size(); ++i) ASSERT_NEAR(tif[i], asc[i], 1e-4 + 1e-6 * std::fabs(asc[i])) << i;

  // The contours: every multiple of the interval inside the values' range, and
  // no other level.
  const auto [low, high] = std::minmax_element(asc.begin(), asc.end());
  // The interval and levels are worked out again from the ASCII values with the functions in maps;
  // the command was given no --interval, so it must have chosen the same.
  const maps::ValueRange range{*low, *high};
  const double interval = maps::RoundInterval(range);
  std::string message;
  const auto levels = maps::ContourLevels(range, interval, message);
  ASSERT_TRUE(levels && !levels->empty()) << message;
  const std::string contours = Tool("ogrinfo -al -q " + p + "c.gpkg");
  std::set<double> found;
  for (const ContourLine& line : ContourLines(contours, "drawdown_ft")) found.insert(line.level);
  EXPECT_EQ(found, std::set<double>(levels->begin(), levels->end()));
  for (const double level : found) {
    // The quotient is compared with its nearest whole number because a level such as 3 * 0.1 is
    // not exact in a double.
    EXPECT_NEAR(level / interval, std::round(level / interval), 1e-9);
    EXPECT_TRUE(level > range.min && level < range.max) << level;
  }
  EXPECT_TRUE(Contains(Tool("ogrinfo -so " + p + "c.gpkg contours"), "NAD83 / California zone 5 (ftUS)"));

  const std::string wells = Tool("ogrinfo -al -q " + p + "w.gpkg");
  for (const char* part : {"Layer name: pumping_wells", "name (String) = PW-2", "rate_gpm (Real) = 500",
                           "days_prior (Real) = 10", "days_pump (Real) = 12.5", "POINT (1500 900)",
                           "Layer name: observation_points", "name (String) = Next Door", "POINT (1500 905)"}) {
    EXPECT_TRUE(Contains(wells, part)) << part << "\n" << wells;
  }
  EXPECT_TRUE(Contains(Tool("ogrinfo -so " + p + "w.gpkg observation_points"), "California zone 5"));
  // The ASCII grid's own coordinate system, in the .prj beside it.
  EXPECT_TRUE(Contains(Tool("gdalinfo " + p + "d.asc"), "California zone 5"));
  // The project, d.asc with its d.prj, d.tif, c.gpkg and w.gpkg.
  EXPECT_EQ(FileCount(dir), 6u);  // nothing staged is left

  // A given interval; the water level with --elevation, which the GeoTIFF
  // holds as the ASCII grid does.
  o = Kelo({"grid", "five.kel", "--cell", "25", "--extent", "0", "0", "2000", "1000", "--elevation", "900", "--asc",
            "l.asc", "--tif", "l.tif", "--contours", "l.geojson", "--interval", "2"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  const std::vector<double> level = AsciiGridValues(dir.read("l.asc"));
  const std::vector<double> levelTif = TiffValues(dir, "l.tif");
  ASSERT_EQ(levelTif.size(), level.size());
  for (std::size_t i = 0; i < level.size(); ++i) {
    ASSERT_NEAR(level[i], 900 - asc[i], 1e-4);
    ASSERT_NEAR(levelTif[i], level[i], 1e-4);
  }
  std::set<double> even;
  for (const ContourLine& line : ContourLines(Tool("ogrinfo -al -q " + p + "l.geojson"), "level_ft")) {
    even.insert(line.level);
  }
  std::set<double> expected;
  // Levels run between 900 - range.max and 900 - range.min, both left out. Adding 1 after floor
  // skips a level on the lower bound itself: a largest drawdown of 30 gives 870 / 2 = 435, so the
  // first is 2 * 436 = 872, while 30.5 gives 2 * 435 = 870.
  for (double k = std::floor((900 - range.max) / 2) + 1; 2 * k < 900 - range.min; ++k) expected.insert(2 * k);
  EXPECT_EQ(even, expected);
  EXPECT_FALSE(Contains(Tool("gdalinfo " + p + "l.tif"), "PROJCRS"));  // no --crs, no coordinate system
}

TEST(GridLayersTest, ShapefilesComeWithAllTheirFilesAndNoStaleOnes) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  Outcome o =
      Kelo({"grid", "one.kel", "--cell", "50", "--wells", "w.shp", "--contours", "c.shp", "--crs", "EPSG:2229"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  // A shapefile holds one layer, so the observation points go to a second set of files named after
  // the first.
  for (const char* name : {"w.shp", "w.shx", "w.dbf", "w.prj", "w_observation.shp", "w_observation.dbf",
                           "w_observation.prj", "c.shp", "c.shx", "c.dbf", "c.prj"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  }
  const std::string points = Tool("ogrinfo -al -q " + (dir.path() / "w_observation.shp").string());
  EXPECT_TRUE(Contains(points, "name (String) = OW-2")) << points;
  // Field names in a .dbf hold at most ten characters, which cuts drawdown_ft to drawdown_f.
  EXPECT_TRUE(Contains(Tool("ogrinfo -al -q " + (dir.path() / "c.shp").string()), "drawdown_f (Real) = "));
  // Written again without a coordinate system: the old .prj must not stay
  // to label the new layer.
  o = Kelo({"grid", "one.kel", "--cell", "50", "--wells", "w.shp"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "w.prj"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "w_observation.prj"));
  // The second run wrote no contours, so their .prj is not stale and must stay.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "c.prj"));
  std::size_t staged = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    staged += entry.path().filename().string().find(".shp.") != std::string::npos;
  }
  EXPECT_EQ(staged, 0u);
}

// The drawdown of a lone well at distance r.
double LoneWellDrawdown(const WellField& field, double r, double time) {
  // The point lies due east of well 1 at distance r, and other wells of the field are left out.
  // The result is dereferenced at once, so the aquifer must be one the function accepts.
  const PumpingWell& w = field.pumpingWell(1);
  return *WellDrawdown(w.x, w.y, w.x + r, w.y, field.aquifer.transmissivity, w.daysBefore, time, w.discharge,
                       field.aquifer.storage);
}

TEST(GridLayersTest, ALoneWellsContourLiesOnTheCircleOfTheWellFunction) {
  kelo::test::TempDir dir;
  WellField field = SmallField(4);
  field.pumpingWellCount = 1;
  field.pumpingWell(1) = {250, -100, 400, 2, "PW"};
  field = SaveProject(dir, "lone.kel", field);
  const double time = LastStepTime(field);
  // The extent reaches 2000 ft from the well at (250, -100) on all four sides.
  Outcome o = Kelo({"grid", "lone.kel", "--cell", "20", "--extent", "-1750", "-2100", "2250", "1900", "--contours",
                    "c.geojson", "--interval", "0.5"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  const auto lines = ContourLines(Tool("ogrinfo -al -q " + (dir.path() / "c.geojson").string()), "drawdown_ft");
  ASSERT_GE(lines.size(), 10u);
  for (const ContourLine& line : lines) {
    // The radius at which the well function gives the level (s falls with r).
    double inner = 0.01, outer = 1e5;
    for (int k = 0; k < 200; ++k) {
      // Bisection by the geometric mean, as the bracket spans seven powers of ten: the first mid
      // is sqrt(0.01 * 1e5), about 31.6 ft. Where the drawdown is still above the level the circle
      // lies farther out, so inner moves up; otherwise outer comes in. After 200 halvings the two
      // agree to about the precision of a double.
      const double mid = std::sqrt(inner * outer);
      (LoneWellDrawdown(field, mid, time) > line.level ? inner : outer) = mid;
    }
    const double radius = inner;
    if (radius > 1900) continue;  // cut by the grid's edge
    for (const auto& [x, y] : line.points) {
      // Contours are interpolated between grid values, so a vertex may be off by up to one cell,
      // 20 ft.
      ASSERT_NEAR(std::hypot(x - 250, y + 100), radius, 20) << "level " << line.level;
    }
  }
}

TEST(GridLayersTest, DewateredCellsHoldNoData) {
  kelo::test::TempDir dir;
  WellField field = SmallField(2);
  field.aquiferType = AquiferType::Unconfined;
  field.aquifer.conductivity = 200;
  // Only 40 ft thick, so that near the wells the drawdown reaches the whole thickness while
  // farther out it does not.
  field.aquifer.thickness = 40;
  field.aquifer.storage = 0.1;
  SaveProject(dir, "thin.kel", field);
  Outcome o = Kelo({"grid", "thin.kel", "--cell", "10", "--extent", "1000", "500", "2000", "1300", "--asc", "d.asc",
                    "--tif", "d.tif", "--contours", "c.gpkg", "--interval", "5"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  const std::vector<double> asc = AsciiGridValues(dir.read("d.asc"));
  const std::vector<double> tif = TiffValues(dir, "d.tif");
  ASSERT_EQ(tif.size(), asc.size());
  std::size_t dewatered = 0;
  for (std::size_t i = 0; i < asc.size(); ++i) {
    // The ASCII grid still holds the computed drawdown here; the GeoTIFF marks the cell with
    // -9999, its no-data value.
    if (asc[i] >= 40) {
      ++dewatered;
      EXPECT_EQ(tif[i], -9999) << i;
    } else {
      EXPECT_NEAR(tif[i], asc[i], 1e-4) << i;
    }
  }
  // Both kinds of cell must occur, or one branch above was never tried.
  EXPECT_GT(dewatered, 0u);
  EXPECT_LT(dewatered, asc.size() / 2);
  // No contour runs at or above the thickness, across the dewatered cells.
  for (const ContourLine& line :
       ContourLines(Tool("ogrinfo -al -q " + (dir.path() / "c.gpkg").string()), "drawdown_ft")) {
    EXPECT_LT(line.level, 40);
  }
}

TEST(GridLayersTest, AFullDiskLeavesTheOldFilesAndGdalSpeaksAsKelo) {
  kelo::test::TempDir dir;
  SaveProject(dir, "five.kel", SmallField(5));
  for (const char* name : {"d.tif", "c.gpkg", "w.shp"}) dir.write(name, "old");
  const std::vector<std::string> grid = {"grid", "five.kel", "--cell", "5", "--extent", "0", "0", "2000", "1000"};
  const std::vector<std::vector<std::string>> outputs = {
      {"--tif", "d.tif"}, {"--contours", "c.gpkg", "--interval", "1"}, {"--wells", "w.shp"}};
  for (const auto& output : outputs) {
    std::vector<std::string> arguments = grid;
    arguments.insert(arguments.end(), output.begin(), output.end());
    // Declared outside the block, as the limit must be gone before the checks read files.
    Outcome o;
    {
      // The wells are few and a .shp header alone takes 100 bytes, so their limit leaves no room
      // for a point. The other layers come from 400 x 200 cells and outgrow 20000 bytes.
      kelo::test::FileSizeLimit limit(output[0] == "--wells" ? 100 : 20000);
      ASSERT_TRUE(limit.set());
      o = Kelo(arguments);
    }
    EXPECT_EQ(o.code, kExitFailure) << output[1];
    // The wells' file or the observation points' beside it.
    EXPECT_EQ(o.err.rfind("kelo: " + output[1].substr(0, 1), 0), 0u) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line, in Kelo's words only
    EXPECT_EQ(o.err.find(".XXXXXX"), std::string::npos) << o.err;
    EXPECT_EQ(dir.read(output[1]), "old");
  }
  EXPECT_EQ(FileCount(dir), 4u);
}

TEST(GridLayersTest, Refusals) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  WellField wild = SmallField(1);
  wild.aquifer.transmissivity = 1e-305;  // every drawdown infinite
  wild.aquifer.storage = 0;
  SaveProject(dir, "wild.kel", wild);
  // The run's own code and message are what the grid and map cases below must repeat, so the test
  // stops if the run does not fail as expected.
  const Outcome run = Kelo({"run", "wild.kel", "--report", "r.prn"});
  ASSERT_EQ(run.code, kExitFailure);
  const Refusal cases[] = {
      {{"grid", "one.kel", "--cell", "50", "--tif", "-"},
       kExitUsage,
       "kelo: --tif: GIS layers are written to files, not to standard output\n"},
      {{"grid", "one.kel", "--cell", "50", "--contours", "c.txt"},
       kExitUsage,
       "kelo: c.txt: give a .gpkg, .geojson or .shp file for --contours\n"},
      {{"grid", "one.kel", "--cell", "50", "--tif", "d.tif", "--crs", "EPSG:99999999"},
       kExitUsage,
       "kelo: --crs: \"EPSG:99999999\" is no coordinate system GDAL knows (give one such as EPSG:2229)\n"},
      {{"grid", "one.kel", "--cell", "50", "--contours", "c.gpkg", "--interval", "0"},
       kExitUsage,
       "kelo: --interval: the contour interval must be a positive number of feet\n"},
      {{"grid", "one.kel", "--cell", "50", "--contours", "c.gpkg", "--interval", "1e-6"}, kExitUsage, ""},
      {{"grid", "one.kel", "--cell", "50"},
       kExitUsage,
       "kelo: grid: give at least one of --asc, --tif, --contours and --wells\n"},
      {{"grid", "one.kel", "--cell", "50", "--tif", "one.kel"}, kExitUsage, ""},
      {{"grid", "one.kel", "--cell", "50", "--tif", "no/d.tif"},
       kExitFailure,
       "kelo: no/d.tif: No such file or directory\n"},
      {{"grid", "wild.kel", "--cell", "50", "--asc", "d.asc", "--tif", "d.tif"}, run.code, run.err},
      {{"grid", "wild.kel", "--cell", "50", "--contours", "c.gpkg"}, run.code, run.err},
      {{"map", "wild.kel", "m.png"}, run.code, run.err},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments.back();
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(o.err.rfind("kelo: ", 0), 0u) << o.err;
  }
  // Just the two projects: the refused --asc and --tif pair leaves neither file, and the run no
  // r.prn.
  EXPECT_EQ(FileCount(dir), 2u);
}

}  // namespace
}  // namespace kelo::cli::test
