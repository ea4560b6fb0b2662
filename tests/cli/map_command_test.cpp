/*
 * Checks the map command from its argument list to the bytes it leaves behind: PNG, SVG and PDF
 * output, page size, choice of time, refusals, and a write that fails part way. DrawDirectly makes
 * a map by calling the grid and map functions itself; its bytes are the file to expect, and its
 * MapContents tell where the title block, legend, swatches and frame lie. Png decodes such bytes
 * so that a test can look at single pixels at those places. Each test keeps its files in its own
 * TempDir, and the relative names given to Kelo refer to that directory.
 */
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "batch_fixture.h"
#include "cli/grid.h"
#include "cli/grid_layers.h"
#include "maps/map.h"
#include "project/project_file.h"

namespace kelo::cli::test {
namespace {

// Matches whole lines only: "Contour, every 5 ft" is not found in a list that has just "Contour,
// every 25 ft".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A PNG decoded by cairo; freed with the object.
class Png {
 public:
  // Cairo pulls the bytes through Read, with this object as the closure. The bytes are copied
  // first, so a temporary such as dir.read("m.png") may be passed. A failed decode still yields a
  // surface, one in an error state, so ok() must be checked before any pixel is read.
  explicit Png(const std::string& bytes) : bytes_(bytes) {
    surface_ = cairo_image_surface_create_from_png_stream(&Png::Read, this);
  }
  ~Png() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // The colour of one pixel as 0xRRGGBB; the mask drops the top byte, which is not part of the
  // colour. Coordinates are cut to whole pixels: at(10.7, 3.2) reads column 10 of row 3. The
  // stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit pixels.
  // The point must lie inside the image.
  unsigned at(double x, double y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    return row[static_cast<int>(x)] & 0xffffffu;
  }
  // Dark means that the three channels average below 90. The hatching grey 0x8c8c8c does not
  // count: 3 * 140 = 420, and the limit is 270.
  static bool Dark(unsigned c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 90; }

 private:
  // Cairo wants exactly `length` bytes from each call, and at_ keeps the position between calls.
  // When fewer are left nothing is copied and the error ends the decoding, so a truncated file
  // shows up as ok() == false.
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Png*>(closure);
    if (self->bytes_.size() - self->at_ < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(self->bytes_.data() + self->at_, length, data);
    self->at_ += length;
    return CAIRO_STATUS_SUCCESS;
  }
  std::string bytes_;
  std::size_t at_ = 0;
  cairo_surface_t* surface_ = nullptr;
};

// The map of a project drawn through the library with the command's own
// grid, as `kelo map PROJECT --extent ... --cell ...` draws it.
struct DrawnMap {
  std::string bytes;
  maps::MapContents contents;
  // The levels handed to DrawMap, kept so that BandColours can tell which colours the swatches
  // must have.
  std::vector<double> levels;
};

// The results are used without a check, so the field, extent and cell size must be ones that
// LayoutGrid and ComputeGrid accept. The time is that of the last step, which is what the command
// draws when neither --time nor --step is given.
DrawnMap DrawDirectly(const WellField& field, const std::string& name, const GridExtent& extent, double cell) {
  std::string message;
  const auto layout = LayoutGrid(field, cell, extent, message);
  GridRequest request;
  request.time = LastStepTime(field);
  const auto values = ComputeGrid(field, *layout, request, message);
  const auto dewatered = DewateredCells(field, values->values);
  // The view only points into `values` and `dewatered`, so both must live until DrawMap returns.
  // An empty `dewatered` is passed as a null pointer.
  maps::GridView grid{GeometryOf(*layout), values->values.data(), dewatered.empty() ? nullptr : dewatered.data()};
  maps::MapRequest map;
  // Each step feeds the next: the range of the values gives a round interval, and range and
  // interval together give the levels.
  const auto range = maps::RangeOf(grid);
  map.interval = maps::RoundInterval(*range);
  map.levels = *maps::ContourLevels(*range, map.interval, message);
  map.projectName = name;
  map.software = "Kelo " + versionText;
  map.time = request.time;
  DrawnMap drawn;
  drawn.levels = map.levels;
  kelo::test::StringSink sink;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // a DrawnMap.
  EXPECT_TRUE(maps::DrawMap(field, grid, map, sink, message, &drawn.contents)) << message;
  drawn.bytes = sink.text;
  return drawn;
}

TEST(MapCommandTest, TheDemoMapHasItsTitleBlockAndLegend) {
  kelo::test::TempDir dir;
  std::filesystem::copy_file(std::string(KELO_DATA_SOURCE_DIR) + "/demo/demo.kel", dir.path() / "demo.kel");
  WellField demo;
  ASSERT_EQ(ReadProjectFile((dir.path() / "demo.kel").string(), demo), std::nullopt);
  const Outcome o = Kelo({"map", "demo.kel", "demo.png", "--extent", "-1000", "-1000", "3000", "2800", "--cell", "10"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  const DrawnMap drawn = DrawDirectly(demo, "demo", {-1000, -1000, 3000, 2800}, 10);
  ASSERT_EQ(dir.read("demo.png"), drawn.bytes);  // the command draws what the library draws

  // The file equals drawn.bytes, so what is checked on `drawn` from here on holds for the
  // command's output as well.
  const maps::MapContents& c = drawn.contents;
  ASSERT_GE(c.titleLines.size(), 4u);
  EXPECT_EQ(c.titleLines[0], "demo");
  EXPECT_EQ(c.titleLines[1], "Drawdown after 15 days");
  EXPECT_EQ(c.titleLines[2], "Confined aquifer");
  EXPECT_EQ(c.titleLines[3], "T = 15,000 gpd/ft, S = 0.0002");
  EXPECT_TRUE(Has(c.titleLines, "3 pumping wells, 30 observation points"));
  for (const char* line : {"Drawdown (ft)", "Pumping well, rate in gpm", "Observation point", "Contour, every 5 ft",
                           "Contour, every 25 ft"}) {
    EXPECT_TRUE(Has(c.legendLines, line)) << line;
  }
  EXPECT_FALSE(Has(c.legendLines, "Dewatered"));
  EXPECT_GT(c.contourLines, 5);

  Png png(drawn.bytes);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), maps::kDefaultWidth);
  EXPECT_EQ(png.height(), maps::kDefaultHeight);
  // The title block: a dark frame inside the page, below the legend, with text in it.
  const maps::Box& t = c.titleBlock;
  // Without a real width the loops over the block below would visit no pixel and pass without
  // checking anything.
  ASSERT_GT(t.width, 200);
  EXPECT_LE(t.x + t.width, png.width());
  EXPECT_LE(t.y + t.height, png.height());
  EXPECT_GE(t.y, c.legend.y + c.legend.height);
  // The top and bottom edges are sampled every 7 pixels. Two neighbouring pixel rows are tried at
  // each edge, since the line may fall in either: with t.y = 600 these are rows 600 and 601.
  for (double x = t.x + 2; x < t.x + t.width - 2; x += 7) {
    EXPECT_TRUE(Png::Dark(png.at(x, t.y + 0.5)) || Png::Dark(png.at(x, t.y + 1.5))) << x;
    EXPECT_TRUE(Png::Dark(png.at(x, t.y + t.height - 0.5)) || Png::Dark(png.at(x, t.y + t.height - 1.5))) << x;
  }
  // Counting starts 4 pixels inside the block, so the frame itself adds nothing and the dark
  // pixels must come from the text.
  int ink = 0;
  for (double y = t.y + 4; y < t.y + t.height - 4; ++y) {
    for (double x = t.x + 4; x < t.x + t.width - 4; ++x) ink += Png::Dark(png.at(x, y));
  }
  EXPECT_GT(ink, 1500);
  // The colour scale: one swatch a band, each of its band's colour, beside the map.
  const std::vector<unsigned> colours = maps::BandColours(drawn.levels);
  // The loop indexes the swatches by band number, so the counts must agree before it starts.
  ASSERT_EQ(c.swatches.size(), colours.size());
  for (std::size_t b = 0; b < colours.size(); ++b) {
    const maps::Box& s = c.swatches[b];
    EXPECT_EQ(png.at(s.x + s.width / 2, s.y + s.height / 2), colours[b]) << b;
    EXPECT_GT(s.x, c.frame.x + c.frame.width);
  }
  // The bands fill the map: its centre has a colour of the scale.
  EXPECT_NE(std::find(colours.begin(), colours.end(), png.at(c.frame.x + c.frame.width * 0.3, c.frame.y + 20)),
            colours.end());
}

TEST(MapCommandTest, FormatsSizesAndTimes) {
  kelo::test::TempDir dir;
  SaveProject(dir, "five.kel", SmallField(5));
  Outcome o = Kelo({"map", "five.kel", "m.png", "--size", "800x500", "--step", "2", "--interval", "0.5"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  Png png(dir.read("m.png"));
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 800);
  EXPECT_EQ(png.height(), 500);
  o = Kelo({"map", "five.kel", "m.svg", "--time", "0.75"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the prefix.
  EXPECT_EQ(dir.read("m.svg").rfind("<?xml", 0), 0u);
  // Standard output has no file extension to choose the format by, so --format is needed here.
  o = Kelo({"map", "five.kel", "-", "--format", "pdf"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out.rfind("%PDF-", 0), 0u);
  // five.kel, m.png and m.svg: the PDF went to standard output and no temporary file is left.
  EXPECT_EQ(FileCount(dir), 3u);
}

TEST(MapCommandTest, AnUnconfinedRunShowsItsDewateredCells) {
  kelo::test::TempDir dir;
  WellField field = SmallField(2);
  field.aquiferType = AquiferType::Unconfined;
  field.aquifer.conductivity = 200;
  field.aquifer.thickness = 40;
  field.aquifer.storage = 0.1;
  field = SaveProject(dir, "thin.kel", field);
  // The centre of this extent is (1500, 900), the place of PW-2, so the well is drawn at the
  // centre of the frame.
  const DrawnMap drawn = DrawDirectly(field, "thin", {1000, 500, 2000, 1300}, 10);
  EXPECT_TRUE(Has(drawn.contents.legendLines, "Dewatered"));
  EXPECT_EQ(drawn.contents.titleLines[2], "Unconfined aquifer");
  EXPECT_EQ(drawn.contents.titleLines[3], "K = 200 gpd/ft\u00b2, b = 40 ft, Sy = 0.1");
  // The well PW-2 at (1500, 900) stands in dewatered cells: grey hatching
  // around it, where no band's colour is.
  Png png(drawn.bytes);
  const maps::Box& f = drawn.contents.frame;
  int grey = 0;
  for (double dx = -12; dx <= 12; dx += 1) {
    const unsigned c = png.at(f.x + f.width / 2 + dx, f.y + f.height / 2 + 8);
    grey += c == 0xd9d9d9 || c == 0x8c8c8c;
  }
  EXPECT_GT(grey, 10);
}

TEST(MapCommandTest, AFullDiskLeavesTheOldMap) {
  kelo::test::TempDir dir;
  SaveProject(dir, "five.kel", SmallField(5));
  for (const char* name : {"m.png", "m.pdf"}) {
    dir.write(name, "old");
    Outcome o;
    {
      // The limit of 5000 bytes is less than either map needs. It lasts only for this block, so it
      // is lifted before the files are read back and the results are checked.
      kelo::test::FileSizeLimit limit(5000);
      ASSERT_TRUE(limit.set());
      o = Kelo({"map", "five.kel", name});
    }
    EXPECT_EQ(o.code, kExitFailure);
    EXPECT_EQ(o.err, "kelo: " + std::string(name) + ": File too large\n");
    EXPECT_EQ(dir.read(name), "old");
  }
  // The project and the two old maps; the unfinished output has been removed.
  EXPECT_EQ(FileCount(dir), 3u);
}

TEST(MapCommandTest, Refusals) {
  kelo::test::TempDir dir;
  SaveProject(dir, "five.kel", SmallField(5));
  const Refusal cases[] = {
      {{"map", "five.kel", "m.jpg"}, kExitUsage, "kelo: m.jpg: give a .png, .svg or .pdf file, or --format\n"},
      {{"map", "five.kel", "-"}, kExitUsage, "kelo: map: give --format for standard output\n"},
      {{"map", "five.kel", "m.png", "--time", "1", "--step", "1"},
       kExitUsage,
       "kelo: map: give --time or --step, not both\n"},
      {{"map", "five.kel", "m.png", "--step", "6"},
       kExitFailure,
       "kelo: five.kel: the project has 5 time steps; --step 6 is not one of them\n"},
      {{"map", "five.kel", "m.png", "--time", "0"},
       kExitUsage,
       "kelo: --time: the time must be a positive number of days\n"},
      {{"map", "five.kel", "m.png", "--threads", "1025"},
       kExitUsage,
       "kelo: --threads: give 0 (all cores) or a number of threads up to 1024\n"},
      {{"map", "five.kel", "m.png", "--size", "big"}, kExitUsage, ""},
      {{"map", "five.kel", "m.pdf", "--size", "800"}, kExitUsage, ""},
      {{"map", "five.kel", "m.png", "--interval", "-1"}, kExitUsage, ""},
      {{"map", "five.kel", "m.png", "--cell", "0.001"}, kExitFailure, ""},
      {{"map", "five.kel", "five.kel", "--format", "png"}, kExitUsage, ""},
      {{"map", "missing.kel", "m.png"}, kExitFailure, "kelo: missing.kel: No such file or directory\n"},
      {{"map", "five.kel", "no/m.png"}, kExitFailure, "kelo: no/m.png: No such file or directory\n"},
  };
  // Mistakes visible in the arguments alone end with kExitUsage; those that need the project or
  // the file system, such as step 6 of 5, end with kExitFailure. A case with an empty message
  // checks only the exit code and the "kelo: " prefix.
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[2];
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(o.err.rfind("kelo: ", 0), 0u) << o.err;
  }
  EXPECT_EQ(FileCount(dir), 1u);
}

}  // namespace
}  // namespace kelo::cli::test
