/*
 * Checks the run command against the writers it must agree with. WriteXyzFile,
 * WriteTimeDrawdownFile and WriteReport fill string sinks from the field that SaveProject returns,
 * and what Kelo puts in a file or on standard output for the saved project must be the same text.
 * Reports pass through Undated first, because the two are printed at different moments. The other
 * tests cover the bounds of --elevation, the choice of time step, the lookup of a point by name,
 * and refusals, which must give the right exit code and message and leave no file behind.
 */
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "batch_fixture.h"
#include "cli/commands.h"
#include "printer/printer.h"
#include "simulation/outputs.h"

namespace kelo::cli::test {
namespace {

namespace fs = std::filesystem;

// The report with its date and time of printing blanked out.
std::string Undated(const std::string& report) {
  // Each placeholder is as long as the text it replaces, 11 characters, so the column layout is
  // still compared: 14:03:27.45 becomes HH:MM:SS.hh. A date or time in another form is left as it
  // is and makes the comparison fail.
  static const std::regex date("[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4}");
  static const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{2}");
  return std::regex_replace(std::regex_replace(report, date, "DD-Mon-YYYY"), time, "HH:MM:SS.hh");
}

TEST(RunCommandTest, WritesTheBytesOfTheMenusWriters) {
  kelo::test::TempDir dir;
  const WellField one = SaveProject(dir, "one.kel", SmallField(1));
  const WellField five = SaveProject(dir, "five.kel", SmallField(5));

  StringSink xyz, dat, report;
  // Step 1 is the only step of this project, so it is also the one the command takes below without
  // --step. The 100 goes with --elevation 100.
  ASSERT_EQ(WriteXyzFile(one, 1, 100, xyz), RunEnd::Completed);
  // Point 3 is the one named "Next Door", which the command is given by name.
  ASSERT_EQ(WriteTimeDrawdownFile(five, 3, dat), RunEnd::Completed);
  ASSERT_EQ(WriteReport(five, "Well field test", platform::Now(), report), RunEnd::Completed);
  // Guards the comparison below, which two empty texts would also pass.
  ASSERT_FALSE(xyz.text.empty());

  Outcome o = Kelo({"run", "one.kel", "--xyz", "one.xyz", "--elevation", "100"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(dir.read("one.xyz"), xyz.text);

  // One run writes both outputs, each of which must match its own writer.
  o = Kelo({"run", "five.kel", "--dat", "five.dat", "--point", "Next Door", "--report", "five.prn", "--title",
            "Well field test"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(dir.read("five.dat"), dat.text);
  EXPECT_EQ(Undated(dir.read("five.prn")), Undated(report.text));

  // "-" is standard output; an existing file is replaced.
  o = Kelo({"run", "five.kel", "--dat", "-", "--point", "Next Door"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, dat.text);
  // Blanks around the name of the point do not count.
  o = Kelo({"run", "five.kel", "--dat", "-", "--point", " Next Door  "});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, dat.text);
  // The old content must be gone entirely, not just overwritten at its start.
  dir.write("one.xyz", "old");
  o = Kelo({"run", "one.kel", "--xyz", "one.xyz", "--elevation", "100"});
  EXPECT_EQ(dir.read("one.xyz"), xyz.text);
}

TEST(RunCommandTest, TheElevationRangeHoldsItsBounds) {
  kelo::test::TempDir dir;
  const WellField one = SaveProject(dir, "one.kel", SmallField(1));
  // The lowest and highest values accepted; -1 and 32768 below are the first ones outside.
  for (int elevation : {0, 32767}) {
    SCOPED_TRACE(elevation);
    StringSink xyz;
    ASSERT_EQ(WriteXyzFile(one, 1, elevation, xyz), RunEnd::Completed);
    const Outcome o = Kelo({"run", "one.kel", "--xyz", "-", "--elevation", std::to_string(elevation)});
    EXPECT_EQ(o.code, kExitSuccess) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, xyz.text);
  }
  for (const char* elevation : {"-1", "32768"}) {
    SCOPED_TRACE(elevation);
    const Outcome o = Kelo({"run", "one.kel", "--xyz", "-", "--elevation", elevation});
    EXPECT_EQ(o.code, kExitUsage);
    // Only the start of the message is compared, up to "not in range"; the wording after it is
    // left open.
    EXPECT_EQ(o.err.rfind(std::string("kelo: --elevation: Value ") + elevation + " not in range", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

TEST(RunCommandTest, XyzFileOfAnyTimeStep) {
  kelo::test::TempDir dir;
  const WellField five = SaveProject(dir, "five.kel", SmallField(5));
  StringSink second, last;
  // The elevation 0 stands for a command line without --elevation.
  ASSERT_EQ(WriteXyzFile(five, 2, 0, second), RunEnd::Completed);
  ASSERT_EQ(WriteXyzFile(five, 5, 0, last), RunEnd::Completed);
  // If both steps gave the same text, the checks below could not tell which step the command had
  // written.
  ASSERT_NE(second.text, last.text);
  Outcome o = Kelo({"run", "five.kel", "--xyz", "-", "--step", "2"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, second.text);
  o = Kelo({"run", "five.kel", "--xyz", "-"});  // the last step unless told
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, last.text);
}

// A name in another letter case is the point when only one point has it;
// with two such points neither is guessed.
TEST(RunCommandTest, PointNamesInAnotherLetterCase) {
  kelo::test::TempDir dir;
  WellField field = SmallField(5);
  // Point 1 is "OW-1", so points 1 and 2 now differ only in letter case, while "Next Door" stays
  // unique as point 3.
  field.observationPoint(2).name = "ow-1";
  const WellField five = SaveProject(dir, "five.kel", field);
  StringSink dat;
  ASSERT_EQ(WriteTimeDrawdownFile(five, 3, dat), RunEnd::Completed);
  Outcome o = Kelo({"run", "five.kel", "--dat", "-", "--point", "NEXT door"});
  EXPECT_EQ(o.code, kExitSuccess) << o.err;
  EXPECT_EQ(o.out, dat.text);
  // The result is the point's number, counted from 1, and 0 means none. "Ow-1" equals neither name
  // exactly and both when case is ignored, so it gives 0.
  EXPECT_EQ(FindObservationPoint(five, "ow-1"), 2);  // the exact name first
  EXPECT_EQ(FindObservationPoint(five, "OW-1"), 1);
  EXPECT_EQ(FindObservationPoint(five, "Ow-1"), 0);
}

TEST(RunCommandTest, RefusalsTellWhyAndWriteNothing) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  SaveProject(dir, "five.kel", SmallField(5));
  SaveProject(dir, "two.kel", SmallField(2));
  // The aquifer is set, so the refusal names just the two things that are missing: pumping wells
  // and observation points.
  WellField empty;
  empty.aquiferType = AquiferType::Confined;
  SaveProject(dir, "empty.kel", empty);
  WellField zero = SmallField(1);
  zero.aquifer.transmissivity = 0;
  SaveProject(dir, "zero.kel", zero);
  // 5 x 6 = 30 points, more than the message lists: it names the first 8 and ends with "and 22
  // more".
  WellField many = SmallField(5);
  many.grid = GridSpec{5, 6, 10, 10, 0, 0};
  many.observationLayout = ObservationLayout::Grid;
  many.observationPointCount = 30;
  for (int i = 1; i <= 30; ++i) many.observationPoint(i) = {i * 10.0, 0, "Grid# " + std::to_string(i)};
  SaveProject(dir, "many.kel", many);
  dir.write("bad.kel", "Kelo well program\r\n  x\r\n");
  fs::create_directory(dir.path() / "sub");
  // Opening a FIFO for writing normally waits for a reader, and there is none here: a command that
  // simply opened its output would hang instead of refusing.
  mkfifo((dir.path() / "pipe").c_str(), 0644);
  // Nine entries exist by now: seven .kel files, sub and pipe. The checks below compare with files
  // + 1, so a project added above must be counted here too.
  const std::size_t files = 8;

  const Refusal cases[] = {
      {{"run", "missing.kel", "--xyz", "o.xyz"}, kExitFailure, "kelo: missing.kel: No such file or directory\n"},
      {{"run", "bad.kel", "--xyz", "o.xyz"}, kExitFailure, ""},  // the reader's line and reason, checked below
      {{"run", "empty.kel", "--xyz", "o.xyz"},
       kExitFailure,
       "kelo: empty.kel: the project has no pumping wells, no observation points; a run needs all three\n"},
      {{"run", "five.kel", "--xyz", "o.xyz", "--step", "6"},
       kExitFailure,
       "kelo: five.kel: the project has 5 time steps; there is no step 6 for --step\n"},
      {{"run", "two.kel", "--dat", "o.dat", "--point", "OW-1"},
       kExitFailure,
       "kelo: two.kel: the project has 2 time steps; a time-drawdown file needs at least 3 time steps\n"},
      {{"run", "five.kel", "--dat", "o.dat", "--point", "OW-9"},
       kExitFailure,
       "kelo: five.kel: no observation point is named \"OW-9\"; the project has \"OW-1\", \"OW-2\", \"Next Door\"\n"},
      {{"run", "many.kel", "--dat", "o.dat", "--point", "Grid# 0"},
       kExitFailure,
       "kelo: many.kel: no observation point is named \"Grid# 0\"; the project has \"Grid# 1\", \"Grid# 2\", "
       "\"Grid# 3\", \"Grid# 4\", \"Grid# 5\", \"Grid# 6\", \"Grid# 7\", \"Grid# 8\" and 22 more\n"},
      {{"run", "zero.kel", "--xyz", "o.xyz"},
       kExitFailure,
       "kelo: zero.kel: Invalid Aquifer Data-Please check for zeros\n"},
      {{"run", "zero.kel", "--report", "-"},  // nothing of the report reaches standard output
       kExitFailure,
       "kelo: zero.kel: Invalid Aquifer Data-Please check for zeros\n"},
      {{"run", "one.kel", "--xyz", "none/o.xyz"}, kExitFailure, "kelo: none/o.xyz: No such file or directory\n"},
      {{"run", "one.kel", "--xyz", "sub"}, kExitFailure, "kelo: sub: Is a directory\n"},
      {{"run", "one.kel", "--xyz", "pipe"}, kExitFailure, "kelo: pipe: Not a regular file\n"},
      {{"run", "one.kel"}, kExitUsage, "kelo: run: give at least one of --xyz, --dat, --report and --csv\n"},
      {{"run", "one.kel", "--point", "OW-1", "--xyz", "o.xyz"}, kExitUsage, "kelo: run: --point goes with --dat\n"},
      {{"run", "five.kel", "--dat", "o.dat"}, kExitUsage, "kelo: run: --dat needs --point NAME\n"},
      {{"run", "five.kel", "--dat", "-", "--point", "OW-1", "--report", "-"},
       kExitUsage,
       "kelo: run: only one output can go to standard output (-)\n"},
  };
  // An empty message is reserved for bad.kel, whose name is fixed in the else branch; another case
  // has to give its full message.
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[1];
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    } else {
      EXPECT_EQ(o.err.rfind("kelo: bad.kel: line 2: ", 0), 0u) << o.err;
    }
    // Holds for the report sent to "-" as well: the aquifer data is found invalid before any of
    // the report is passed on.
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(FileCount(dir), files + 1);  // no output, no temporary file
  // An option of an output not asked for is a mistake, not ignored.
  const struct {
    std::vector<std::string> arguments;
    // Compared as a prefix, so an entry may stop before the end of the message.
    std::string err;
  } usage[] = {
      {{"run", "one.kel", "--xyz", "o.xyz", "--elevation", "40000"}, "kelo: --elevation: Value 40000 not in range"},
      {{"run", "one.kel", "--report", "o.prn", "--elevation", "10"}, "kelo: --elevation requires --xyz\n"},
      {{"run", "one.kel", "--xyz", "o.xyz", "--title", "T"}, "kelo: --title requires --report\n"},
      {{"run", "one.kel", "--xyz", "o.xyz", "--step", "0"}, "kelo: --step: Value 0 not in range"},
      {{"run", "one.kel", "--report", "o.prn", "--step", "1"}, "kelo: --step requires --xyz\n"},
      // A title is refused, not cut; 60 characters are taken.
      {{"run", "one.kel", "--report", "o.prn", "--title", std::string(61, 'T')},
       "kelo: --title: the title has 61 characters; at most 60 fit"},
      {{"graph", "none.dat", "--png", "o.png", "--title", std::string(61, 'T')},
       "kelo: --title: the title has 61 characters; at most 60 fit"},
  };
  // All of these are usage errors. The graph case names a file that was never made, yet it is the
  // title that is reported, so the title is checked before the file is opened.
  for (const auto& c : usage) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, kExitUsage) << c.arguments[3];
    EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
  }
  EXPECT_EQ(FileCount(dir), files + 1);
  // The longest title taken, one character under the refused 61. The report goes to standard
  // output and so adds no file.
  EXPECT_EQ(Kelo({"run", "one.kel", "--report", "-", "--title", std::string(60, 'T')}).code, kExitSuccess);
}

}  // namespace
}  // namespace kelo::cli::test
