// The project file without the screen: the exact bytes written, round trips
// of whole well fields, and the refusals that must leave the well field in
// use untouched.
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mounted_dir.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

namespace fs = std::filesystem;

// What a test does not set itself keeps the value from ResetWellFieldData.
std::unique_ptr<WellField> NewField() {
  auto f = std::make_unique<WellField>();
  ResetWellFieldData(*f);
  return f;
}

// Raises the count before taking the slot, since slots are numbered from 1: on an empty field the
// first call fills pumpingWell(1). The caller keeps the total within kMaxPumpingWells.
void AddWell(WellField& f, const std::string& name, double x, double y, double q, double days) {
  PumpingWell& w = f.pumpingWell(++f.pumpingWellCount);
  w.name = name;
  w.x = x;
  w.y = y;
  w.discharge = q;
  w.daysBefore = days;
}

// Numbered from 1 like the wells; the caller keeps within kMaxObservationPoints.
void AddPoint(WellField& f, const std::string& name, double x, double y) {
  ObservationPoint& p = f.observationPoint(++f.observationPointCount);
  p.name = name;
  p.x = x;
  p.y = y;
}

// Splits at CR LF and drops the line ends: "A\r\nB\r\n" gives A and B with no empty string after
// them, because the loop stops once start reaches the size.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // The expectation above does not stop the test, so the loop has to be left here: npos + 2
    // wraps round to 1 and the scan would begin again near the start of the text.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Every saved value of the two fields, compared member by member.
void ExpectSameProject(const WellField& a, const WellField& b) {
  // Stops before the loop can compare slots that only one field uses. An ASSERT leaves just this
  // function; the calling test goes on.
  ASSERT_EQ(a.pumpingWellCount, b.pumpingWellCount);
  for (int i = 1; i <= a.pumpingWellCount; ++i) {
    const PumpingWell& x = a.pumpingWell(i);
    const PumpingWell& y = b.pumpingWell(i);
    EXPECT_EQ(x.name, y.name) << "well " << i;
    EXPECT_EQ(x.x, y.x) << "well " << i;
    EXPECT_EQ(x.y, y.y) << "well " << i;
    EXPECT_EQ(x.discharge, y.discharge) << "well " << i;
    EXPECT_EQ(x.daysBefore, y.daysBefore) << "well " << i;
  }
  // Compares only whether each layout is Grid, so two different layouts that are both not Grid
  // pass as equal. The grid's numbers count only when there is a grid, as the text holds them only
  // then.
  EXPECT_EQ(a.observationLayout == ObservationLayout::Grid, b.observationLayout == ObservationLayout::Grid);
  if (a.observationLayout == ObservationLayout::Grid) {
    EXPECT_EQ(a.grid, b.grid);
  }
  ASSERT_EQ(a.observationPointCount, b.observationPointCount);
  for (int i = 1; i <= a.observationPointCount; ++i) {
    EXPECT_EQ(a.observationPoint(i).name, b.observationPoint(i).name) << "point " << i;
    EXPECT_EQ(a.observationPoint(i).x, b.observationPoint(i).x) << "point " << i;
    EXPECT_EQ(a.observationPoint(i).y, b.observationPoint(i).y) << "point " << i;
  }
  EXPECT_EQ(a.stepDays, b.stepDays);
  EXPECT_EQ(a.stepCount, b.stepCount);
  EXPECT_EQ(a.aquifer.storage, b.aquifer.storage);
  if (a.aquiferType == AquiferType::Confined) {
    EXPECT_EQ(b.aquiferType, AquiferType::Confined);
    EXPECT_EQ(a.aquifer.transmissivity, b.aquifer.transmissivity);
  } else {
    // Reached for None as well as Unconfined: a project saved without a type loads as Unconfined.
    // Its text has no thickness line, so the loaded thickness must be 0 whatever the original
    // held.
    EXPECT_EQ(b.aquiferType, AquiferType::Unconfined);
    EXPECT_EQ(a.aquifer.conductivity, b.aquifer.conductivity);
    EXPECT_EQ(b.aquifer.thickness, a.aquiferType == AquiferType::Unconfined ? a.aquifer.thickness : 0.0);
  }
}

TEST(ProjectFileTest, WritesTheLayoutLineByLine) {
  auto f = NewField();
  AddWell(*f, "PW-1", 125.5, -30, 500, 0);
  AddWell(*f, "PW-2", 1000, 2000, 250.25, 3.5);
  f->observationLayout = ObservationLayout::Random;
  AddPoint(*f, "OW-1", 10, 20);
  AddPoint(*f, "OW-2", -5.125, 0);
  AddPoint(*f, "OW-3", 0, 0);
  f->stepDays = 0.5;
  f->stepCount = 12;
  f->aquiferType = AquiferType::Confined;
  f->aquifer.transmissivity = 25000;
  f->aquifer.storage = 0.0004;
  // Coordinates, rates and days are right-aligned in 10 columns with 3 decimals, the aquifer
  // values in 10 with 5. A number too wide for its column grows instead of being cut: 25000.00000
  // takes 11 characters. The well and point counts take 3 columns, the step count 5.
  const std::vector<std::string> expected = {
      "Kelo well program",
      "  2",
      "PW-1",
      "   125.500   -30.000   500.000     0.000",
      "PW-2",
      "  1000.000  2000.000   250.250     3.500",
      "Random",
      "  3",
      "OW-1",
      "    10.000    20.000",
      "OW-2",
      "    -5.125     0.000",
      "OW-3",
      "     0.000     0.000",
      "     0.500",
      "   12",
      "Confined",
      "25000.00000",
      "   0.00040",
  };
  EXPECT_EQ(Lines(ProjectFileText(*f)), expected);

  // Unconfined with a grid; and without an aquifer type, no thickness line.
  f->pumpingWellCount = 0;
  // Only the counts go back to 0. The wells and points added above still sit in their slots, so
  // this also shows that the writer goes by the counts.
  f->observationPointCount = 0;
  f->observationLayout = ObservationLayout::Grid;
  // The six grid values are written one to a line in this order, between the word Grid and the
  // point count. The count line stays 0 because setting a grid does not create points.
  f->grid = {3, 2, 100, 50, -100, 0};
  f->aquiferType = AquiferType::Unconfined;
  f->aquifer.conductivity = 1500;
  f->aquifer.storage = 0.2;
  f->aquifer.thickness = 80;
  const std::vector<std::string> grid = {
      "Kelo well program", "  0", "Grid",       "  3",   "  2",        "   100.000", "    50.000", "  -100.000",
      "     0.000",        "  0", "     0.500", "   12", "Unconfined", "1500.00000", "   0.20000", "    80.000"};
  EXPECT_EQ(Lines(ProjectFileText(*f)), grid);
  // The text still says Unconfined when there is no type; only the last line, the thickness, is
  // missing.
  f->aquiferType = AquiferType::None;
  std::vector<std::string> none = grid;
  none.pop_back();
  EXPECT_EQ(Lines(ProjectFileText(*f)), none);
}

TEST(ProjectFileTest, WideAndFineValuesStaySeparateAndExact) {
  auto f = NewField();
  // State-plane feet fill the 10:3 field: one blank keeps them apart.
  AddWell(*f, "SP", 2150000.25, -9999999.9, 100000, 0);
  AddPoint(*f, "P", 9999999.9, 125000);
  f->stepDays = 1.0 / 1440;       // one minute
  f->aquifer.storage = 0.000004;  // would be written as 0.00000
  f->aquiferType = AquiferType::Confined;
  f->aquifer.transmissivity = 0.00001;
  const std::vector<std::string> lines = Lines(ProjectFileText(*f));
  // One well and one point without a grid: title, well count, two well lines, layout, point count,
  // two point lines, two step lines, type and two aquifer values make 13. The indexes below rest
  // on that order.
  ASSERT_EQ(lines.size(), 13u);
  // -9999999.900 is 12 characters long and 100000.000 fills its 10 columns exactly, so neither
  // brings leading blanks of its own. Without the added blank the reader would meet one unreadable
  // number.
  EXPECT_EQ(lines[3], "2150000.250 -9999999.900 100000.000     0.000");
  EXPECT_EQ(lines[7], "9999999.900 125000.000");
  // Three decimals would turn this into 0.001, so the value is written with as many digits as it
  // takes to read the same double back.
  EXPECT_EQ(lines[8], "0.0006944444444444445");
  // 0.00001 just fits the usual 5 decimals and keeps the normal form; 0.000004 needs a sixth and
  // gets it, still right-aligned in 10 columns.
  EXPECT_EQ(lines[11], "   0.00001");
  EXPECT_EQ(lines[12], "  0.000004");
}

// One project for the round trip: build fills a freshly reset field, and what names the case in
// failure messages.
struct RoundTrip {
  const char* what;
  std::function<void(WellField&)> build;
  // A project without an aquifer type loads as Unconfined and is saved
  // with a thickness line from then on.
  bool noAquiferType = false;
};

TEST(ProjectFileTest, SaveLoadSaveGivesTheSameBytesAndValues) {
  const std::vector<RoundTrip> cases = {
      {"empty project", [](WellField&) {}, true},
      {"confined, typed wells",
       [](WellField& f) {
         AddWell(f, "PW-1", 125.5, -30, 500, 0);
         // 0.001 is the smallest step that 3 decimals can hold; the negative rate and days must
         // come back with their signs.
         AddWell(f, "A", -0.001, 0.001, -250, -3);
         f.observationLayout = ObservationLayout::Random;
         AddPoint(f, "OW-1", 1, 2);
         f.aquiferType = AquiferType::Confined;
         f.aquifer = {12345.6789, 0.00012, 0, 0};
         f.stepDays = 0.0001;  // kept exactly, not written as 0.000
         f.stepCount = 100;
       }},
      {"unconfined grid of 50 rows at 2500 ft",
       [](WellField& f) {
         AddWell(f, "PW", 62500, 62500, 1000, 0);
         f.observationLayout = ObservationLayout::Grid;
         f.grid = {40, 50, 2500, 2500, 0, 0};
         for (int r = 0; r < 50; ++r) {
           // Numbers run along the rows: the last point, r = 49 and c = 39, is 49 * 40 + 39 + 1 =
           // 2000, the largest count a file may hold. Its name, "Grid# 2000", is exactly the 10
           // characters that a load keeps. From row 40 on, y is 100000 or more and fills its whole
           // column.
           for (int c = 0; c < 40; ++c) AddPoint(f, "Grid# " + std::to_string(r * 40 + c + 1), c * 2500.0, r * 2500.0);
         }
         f.aquiferType = AquiferType::Unconfined;
         f.aquifer = {0, 0.25, 120.5, 0.00001};
       }},
      {"extremes in every slot",
       [](WellField& f) {
         for (int i = 0; i < kMaxPumpingWells; ++i) {
           AddWell(f, "W" + std::to_string(i), i % 2 ? 9999999.9 : -9999999.9, 0.00001, -9999999.9, 9999999.9);
         }
         // Products such as i * 0.00001 are often not the double nearest to a short decimal, so
         // they test that enough digits are written.
         for (int i = 0; i < kMaxObservationPoints; ++i) AddPoint(f, "O" + std::to_string(i), -9999999.9, i * 0.00001);
         f.stepDays = 9999999.9;
         f.aquiferType = AquiferType::Unconfined;
         f.aquifer = {0, 0.00001, 9999999.9, 9999999.9};
       }},
      {"no aquifer type",
       [](WellField& f) {
         f.aquifer = {777, 0.1, 55, 3.25};
       },
       true},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.what);
    auto original = NewField();
    c.build(*original);
    const std::string first = ProjectFileText(*original);
    auto loaded = NewField();
    const auto error = ParseProjectFile(first, *loaded);
    ASSERT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
    ExpectSameProject(*original, *loaded);
    // Minutes are not in the file; the load works them out from the days, 1440 to a day.
    EXPECT_EQ(loaded->stepMinutes, loaded->stepDays * 1440);
    const std::string second = ProjectFileText(*loaded);
    if (!c.noAquiferType) {
      EXPECT_EQ(second, first);
    }
    // The second text must reproduce itself, also for a project without a type, whose second text
    // has gained the thickness line.
    auto again = NewField();
    ASSERT_FALSE(ParseProjectFile(second, *again).has_value());
    EXPECT_EQ(ProjectFileText(*again), second);
  }
}

TEST(ProjectFileTest, ALoadKeepsWhatTheFileDoesNotHold) {
  auto f = NewField();
  AddWell(*f, "OLD", 1, 1, 1, 1);
  AddWell(*f, "OLD2", 1, 1, 1, 1);
  f->grid = {7, 7, 7, 7, 7, 7};
  f->aquifer = {111, 0.5, 22, 33};
  f->zElevation = 950;
  f->yReversed = false;
  f->graphFileName = "g.dat";
  // The name is longer than the 10 characters kept, and the words after the fourth number are to
  // be ignored. Random brings no grid lines and Confined no conductivity or thickness, so those
  // values must survive from the old field.
  const std::string text =
      "Kelo well program\r\n  1\r\nA-NAME-LONGER-THAN-TEN\r\n1 2 3 4 trailing words\r\nRandom\r\n  0\r\n"
      "     2.000\r\n    5\r\nConfined\r\n  5000.00000\r\n   0.00100\r\n";
  ASSERT_FALSE(ParseProjectFile(text, *f).has_value());
  EXPECT_EQ(f->pumpingWellCount, 1);
  EXPECT_EQ(f->pumpingWell(1).name, "A-NAME-LON");
  EXPECT_EQ(f->pumpingWell(2).name, std::string(kBlankName));  // the old second well is gone
  EXPECT_EQ(f->pumpingWell(1).daysBefore, 4);
  EXPECT_EQ(f->observationLayout, ObservationLayout::Random);
  EXPECT_EQ(f->grid, (GridSpec{7, 7, 7, 7, 7, 7}));
  // 2 days * 1440.
  EXPECT_EQ(f->stepMinutes, 2880);
  // 5000 and 0.001 come from the file; 22 and 33 are the old values.
  EXPECT_EQ(f->aquifer, (AquiferProperties{5000, 0.001, 22, 33}));
  EXPECT_EQ(f->zElevation, 950);
  EXPECT_FALSE(f->yReversed);
  EXPECT_EQ(f->graphFileName, "g.dat");
}

// Numbers are separated by blanks or line ends: a record split over lines
// and blank lines before a number read as if the numbers shared one line.
TEST(ProjectFileTest, ReadsNumbersAcrossLineEnds) {
  auto f = NewField();
  // Blank lines stand only before numbers here. Names, the layout and the aquifer type are whole
  // lines, and each follows directly on the line where the previous number ended. That is why
  // "rest" has to be dropped with its line: otherwise it would be taken for the layout.
  const std::string text =
      "Kelo well program\r\n\r\n  1\r\nPW\r\n 1 2\r\n\r\n 3 4 rest\r\nRandom\r\n  1\r\nOW\r\n 5\r\n 6\r\n\r\n"
      "     2.000\r\n\r\n    5\r\nConfined\r\n\r\n  5000\r\n 0.001\r\n";
  const auto error = ParseProjectFile(text, *f);
  ASSERT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
  EXPECT_EQ(f->pumpingWellCount, 1);
  EXPECT_EQ(f->pumpingWell(1).name, "PW");
  EXPECT_EQ(f->pumpingWell(1).daysBefore, 4);
  EXPECT_EQ(f->observationPoint(1).name, "OW");
  EXPECT_EQ(f->observationPoint(1).y, 6);
  EXPECT_EQ(f->stepDays, 2);
  EXPECT_EQ(f->stepCount, 5);
  EXPECT_EQ(f->aquifer.transmissivity, 5000);
  EXPECT_EQ(f->aquifer.storage, 0.001);
}

TEST(ProjectFileTest, TheShippedProjectsLoadAndSaveAsTheyStand) {
  const fs::path data = KELO_DATA_SOURCE_DIR;
  for (const fs::path& path : {data / "demo" / "demo.kel", data / "examples" / "two_wells_rows_01_25.kel",
                               data / "examples" / "two_wells_rows_26_50.kel"}) {
    SCOPED_TRACE(path.string());
    // Binary mode keeps the CR LF pairs, as the comparison below is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A path that cannot be opened also gives an empty text, so a wrong data directory shows up
    // here and not as a parse error.
    ASSERT_FALSE(bytes.str().empty());
    auto f = NewField();
    const auto error = ParseProjectFile(bytes.str(), *f);
    ASSERT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
    EXPECT_EQ(ProjectFileText(*f), bytes.str());
  }
  auto demo = NewField();
  // The macro must be a string literal, since the path is formed by joining adjacent literals.
  ASSERT_FALSE(ReadProjectFile(KELO_DATA_SOURCE_DIR "/demo/demo.kel", *demo).has_value());
  EXPECT_EQ(demo->pumpingWellCount, 3);
  EXPECT_EQ(demo->observationLayout, ObservationLayout::Grid);
  EXPECT_EQ(demo->observationPointCount, 30);
}

// Each malformed file is refused at its line; the well field stays as it was.
TEST(ProjectFileTest, RefusesMalformedFilesLeavingTheWellFieldAlone) {
  const std::string head = "Kelo well program\r\n";
  const std::string wells = "  1\r\nPW\r\n 1 2 3 4\r\n";
  const std::string tail = "Random\r\n  0\r\n 1.0\r\n 10\r\nConfined\r\n 100\r\n 0.1\r\n";
  // One mebibyte in a single line.
  const std::string longName(1 << 20, 'x');
  struct Case {
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"", 1},
      {"Kelo well program \r\n" + wells + tail, 1},
      {"kelo well program\r\n" + wells + tail, 1},
      {head + "101\r\n", 2},
      {head + " -1\r\n", 2},
      {head + "  2.5\r\n", 2},
      {head + "  two\r\n", 2},
      {head + "  3\r\nPW\r\n 1 2 3 4\r\n", 5},          // fewer wells than announced
      {head + "  1\r\nPW\r\n 1 2 3\r\nRandom\r\n", 5},  // three numbers where four belong
      {head + "  1\r\nPW\r\n 1 2 x 4\r\n" + tail, 4},
      {head + "  1\r\nPW\r\n 1 2 nan 4\r\n" + tail, 4},
      {head + "  1\r\nPW\r\n 1 2 1e999 4\r\n" + tail, 4},
      {head + "  1\r\nPW\r\n 1 2 inf 4\r\n" + tail, 4},
      {head + "  1\r\nPW\r\n1000000.0001000000.000 0 0\r\n" + tail, 4},  // numbers run together
      {head + "  0\r\nRandom\r\n2001\r\n", 4},
      {head + "  0\r\nGrid\r\n  3\r\n  x\r\n", 5},
      {head + "  0\r\nRandom\r\n  1\r\nOW\r\n", 6},
      {head + "  0\r\nRandom\r\n  0\r\n 1.0\r\n  101\r\n", 6},
      {head + "  0\r\nRandom\r\n  0\r\n 1.0\r\n 10\r\nConfined\r\n 100\r\n", 9},  // file ends early
      {head + "  0\r\nRandom\r\n  0\r\n 1e308\r\n", 5},                           // no finite step in minutes
      {head + "  1\r\n" + longName + "\r\n", 3},
  };
  for (const Case& c : cases) {
    // Shortened so that the long name does not flood the failure output.
    SCOPED_TRACE(c.text.substr(0, 120));
    auto f = NewField();
    // The names and numbers differ from those in the refused texts, so a value taken over before
    // the refusal would show in the comparison with before.
    AddWell(*f, "KEEP", 5, 6, 7, 8);
    f->observationLayout = ObservationLayout::Random;
    AddPoint(*f, "KEEP-OW", 9, 10);
    f->aquiferType = AquiferType::Confined;
    f->aquifer.transmissivity = 4321;
    f->mainFileName = "keep.kel";
    const std::string before = ProjectFileText(*f);
    const auto error = ParseProjectFile(c.text, *f);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line) << error->message;
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(ProjectFileText(*f), before);
    // Checked separately because the project text does not contain the file name.
    EXPECT_EQ(f->mainFileName, "keep.kel");
  }
}

TEST(ProjectFileTest, ReadsAndWritesFilesOnDisk) {
  test::TempDir dir;
  auto f = NewField();
  AddWell(*f, "PW", 1, 2, 3, 4);
  const std::string path = (dir.path() / "site.kel").string();
  // An empty result means success for both writing and reading; otherwise it holds the reason.
  ASSERT_FALSE(WriteProjectFile(path, *f).has_value());
  EXPECT_EQ(dir.read("site.kel"), ProjectFileText(*f));
  auto g = NewField();
  EXPECT_FALSE(ReadProjectFile(path, *g).has_value());
  EXPECT_EQ(g->pumpingWell(1).name, "PW");

  dir.write("bad.kel", "Kelo well program\r\n  x\r\n");
  const auto refusal = ReadProjectFile((dir.path() / "bad.kel").string(), *g);
  ASSERT_TRUE(refusal.has_value());
  // The reason names the file as well as the line, which ParseProjectFile alone cannot do as it
  // sees only the text.
  EXPECT_NE(refusal->find("bad.kel line 2"), std::string::npos) << *refusal;
  EXPECT_TRUE(ReadProjectFile((dir.path() / "missing.kel").string(), *g).has_value());
  EXPECT_TRUE(ReadProjectFile(dir.path().string(), *g).has_value());  // a directory
  // Still the well from the one good load, after three refused ones.
  EXPECT_EQ(g->pumpingWell(1).name, "PW");

  // A name taken by a directory: refused, the directory left alone.
  fs::create_directory(dir.path() / "taken.kel");
  EXPECT_TRUE(WriteProjectFile((dir.path() / "taken.kel").string(), *f).has_value());
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.kel"));
}

// A file that cannot be opened reads as an empty string. A saved project has at least its title
// line, so matching an earlier save also proves that the file is still there.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using test::FilesIn;

TEST(ProjectFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  test::TempDir dir;
  // Declared after dir and so destroyed before it: the tmpfs is unmounted before the directory
  // holding it goes.
  test::MountedDir small(dir.path() / "small");
  if (!small.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const fs::path path = dir.path() / "small" / "site.kel";
  auto f = NewField();
  AddWell(*f, "OLD", 1, 2, 3, 4);
  ASSERT_FALSE(WriteProjectFile(path.string(), *f).has_value());
  const std::string old = ReadAll(path);

  // The disk fills up: 2000 points do not fit in 16 KB.
  auto big = NewField();
  // A point takes at least 26 bytes, 4 for a name such as P0 with its line end and 22 for two
  // 10-column numbers with theirs. 2000 points thus need 52,000 bytes or more, against the 16,384
  // of the mount.
  for (int i = 0; i < kMaxObservationPoints; ++i) AddPoint(*big, "P" + std::to_string(i), i, i);
  const auto full = WriteProjectFile(path.string(), *big);
  ASSERT_TRUE(full.has_value());
  // The old bytes must survive a save that failed partway, so the new text may not be written
  // straight over them.
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(FilesIn(path.parent_path()), 1u) << "no temporary file is left";

  // The directory turned read-only.
  ASSERT_TRUE(small.makeReadOnly());
  // This time the save fails because nothing can be created or changed in the directory, not for
  // want of space.
  EXPECT_TRUE(WriteProjectFile(path.string(), *big).has_value());
  EXPECT_EQ(ReadAll(path), old);
}

}  // namespace
}  // namespace kelo
