#include <string>
#include <vector>

#include "batch_fixture.h"
#include "maps/gdal.h"

namespace kelo::cli::test {
namespace {

// The commands with another library standing in for GDAL, the real one
// again afterwards.
class WithoutGdal {
 public:
  explicit WithoutGdal(const std::string& name) { maps::UseGdalLibraryForTesting(name); }
  ~WithoutGdal() { maps::UseGdalLibraryForTesting(""); }
  WithoutGdal(const WithoutGdal&) = delete;
  WithoutGdal& operator=(const WithoutGdal&) = delete;
};

TEST(GdalLoadingTest, CommandsThatNeedGdalSayItIsMissingAndWriteNothing) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  const std::string missing = "libkelo-no-such-gdal.so.0";
  const std::string cannot = "GDAL (" + missing + ") could not be loaded: ";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;  // the start of the message
  };
  const Case cases[] = {
      {{"grid", "one.kel", "--cell", "50", "--asc", "d.asc", "--tif", "d.tif"}, "kelo: --tif: " + cannot + missing},
      {{"grid", "one.kel", "--cell", "50", "--contours", "c.gpkg", "--wells", "w.shp"},
       "kelo: --contours: " + cannot + missing},
      {{"grid", "one.kel", "--cell", "50", "--wells", "w.geojson"}, "kelo: --wells: " + cannot + missing},
      // The .prj of the ASCII grid; and the coordinate system is GDAL's to
      // know even when the grid goes to standard output.
      {{"grid", "one.kel", "--cell", "50", "--asc", "d.asc", "--crs", "EPSG:2229"}, "kelo: --crs: " + cannot + missing},
      {{"grid", "one.kel", "--cell", "50", "--asc", "-", "--crs", "EPSG:2229"}, "kelo: --crs: " + cannot + missing},
      // Before the project is read.
      {{"grid", "absent.kel", "--cell", "50", "--tif", "d.tif"}, "kelo: --tif: " + cannot + missing},
      {{"map", "one.kel", "m.png"}, "kelo: map: the contour lines cannot be drawn: " + cannot + missing},
      {{"map", "absent.kel", "m.svg"}, "kelo: map: the contour lines cannot be drawn: " + cannot + missing},
  };
  {
    WithoutGdal without(missing);
    for (const Case& c : cases) {
      const Outcome o = Kelo(c.arguments);
      EXPECT_EQ(o.code, kExitFailure) << c.arguments.back() << ": " << o.err;
      EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
      EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
      EXPECT_EQ(o.out, "");
    }
    // What needs no GDAL goes on without it.
    EXPECT_EQ(Kelo({"grid", "one.kel", "--cell", "50", "--asc", "plain.asc"}).code, kExitSuccess);
  }
  EXPECT_EQ(FileCount(dir), 2u);  // the project and the plain grid

  // GDAL back: the same command works.
  const Outcome o = Kelo({"grid", "one.kel", "--cell", "50", "--tif", "d.tif", "--crs", "EPSG:2229"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(FileCount(dir), 3u);
}

TEST(GdalLoadingTest, ALibraryWithoutOneOfGdalsFunctionsIsNotUsed) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  WithoutGdal without("libc.so.6");
  const Outcome o = Kelo({"grid", "one.kel", "--cell", "50", "--tif", "d.tif"});
  EXPECT_EQ(o.code, kExitFailure);
  EXPECT_EQ(o.err, "kelo: --tif: GDAL (libc.so.6) could not be loaded: it has no function GDALAllRegister\n");
  EXPECT_EQ(FileCount(dir), 1u);
}

}  // namespace
}  // namespace kelo::cli::test
