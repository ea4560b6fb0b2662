// The runs as the menus start them, on the virtual console: the screen
// window, the printed report's title dialog, the output files with their
// questions and failures, the point list and the elevation.
#include "simulation/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/virtual_console.h"
#include "printer/printer.h"
#include "screen/screen.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

namespace fs = std::filesystem;
using platform::ScriptExhausted;
using platform::VirtualConsole;

using test::FilesIn;

class RunTest : public ::testing::Test {
 protected:
  void AddWell(const char* name, double x, double y, double discharge) {
    wellField.pumpingWell(++wellField.pumpingWellCount) = PumpingWell{x, y, discharge, 0, name};
  }
  void AddPoint(const char* name, double x, double y) {
    wellField.observationPoint(++wellField.observationPointCount) = ObservationPoint{x, y, name};
  }

  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    ResetWellFieldData(wellField);
    // One well, one point, one step: 45.88 ft after a day.
    wellField.aquiferType = AquiferType::Confined;
    wellField.aquifer.transmissivity = 10000;
    wellField.aquifer.storage = 0.0001;
    AddWell("PW-1", 0, 0, 500);
    AddPoint("OW-1", 100, 0);
  }
  void TearDown() override { ResetWellFieldData(wellField); }

  void MakeUnconfined() {
    wellField.aquiferType = AquiferType::Unconfined;
    wellField.aquifer.conductivity = 500;
    wellField.aquifer.thickness = 20;
  }

  // A row of the run window's inside (1 to 10) as the page stood when the
  // script ran out.
  std::string WindowRow(int row) const { return ExhaustedRow(6 + row).substr(1, 78); }
  std::string ExhaustedRow(int row) const {
    std::string text;
    for (int c = 1; c <= platform::kScreenColumns; ++c) text += static_cast<char>(vc.exhaustedPage().at(row, c).ch);
    return text;
  }
  static std::string Padded(std::string text) {
    text.resize(78, ' ');
    return text;
  }
  static std::string Centred(const std::string& text) {
    return Padded(std::string((78 - text.size()) / 2 - 1, ' ') + text);
  }

  RunEnd ScreenRun(Pacing pacing) {
    return DrawdownRun(run, RunOutput::Screen, pacing, 1, wellField.observationPointCount);
  }

  VirtualConsole vc;
  test::TempDir dir;
  // What the runs work on.
  WellField wellField;
  PrinterDevice printerDevice;
  std::uint8_t fieldExit = 0;
  std::string startDirectory;
  RunContext run{wellField, printerDevice, fieldExit, startDirectory};
};

TEST_F(RunTest, SteppingScreenShowsEachValueAndPausesAfterWellAndTotal) {
  test::TypeKeys(vc, "x");
  EXPECT_THROW(ScreenRun(Pacing::Stepping), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(6).find("Press [Esc] to Quit"), std::string::npos);
  // Each text and number at its own column: a number may cover the end of
  // the text before it, and gaps are left blank.
  EXPECT_EQ(WindowRow(1), Padded("Time into simulation:          1.00000       Days."));
  EXPECT_EQ(WindowRow(2), Padded(""));
  EXPECT_EQ(WindowRow(3), Padded("          Drawdown at Observation point: OW-1"));
  EXPECT_EQ(WindowRow(4), Padded("          Location --  X     100.0           Ft., Y:         0.0 Ft."));
  EXPECT_EQ(WindowRow(6), Padded("               DrawDown caused by pumping well: PW-1     is:          45.88 ft"));
  EXPECT_EQ(WindowRow(7), Padded("            Total DrawDown in Confined Aquifer               45.88 Ft."));
  EXPECT_EQ(WindowRow(8), Padded(""));
  EXPECT_EQ(WindowRow(10), Padded("<Press Return>"));

  // Two keys carry the run to its end; the window is gone.
  const platform::Page before = vc.page();
  test::TypeKeys(vc, "xx");
  EXPECT_EQ(ScreenRun(Pacing::Stepping), RunEnd::Completed);
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(vc.page().cells, before.cells);
}

TEST_F(RunTest, EscStopsTheSteppingRun) {
  wellField.stepCount = 5;
  test::TypeKeys(vc, "x<Esc>more");
  EXPECT_EQ(ScreenRun(Pacing::Stepping), RunEnd::Stopped);
  EXPECT_EQ(vc.pendingKeys(), 4u);
}

TEST_F(RunTest, UnconfinedScreenShowsDewateringOnlyForThatPoint) {
  MakeUnconfined();
  AddPoint("Far", 5000, 0);
  wellField.observationPoint(1).name = "Near";
  // Near: well, total, water table (3 keys); Far: well, total; then the
  // page at Far's water-table pause.
  test::TypeKeys(vc, "xxxxx");
  EXPECT_THROW(ScreenRun(Pacing::Stepping), ScriptExhausted);
  EXPECT_EQ(WindowRow(3).substr(0, 46), "          Drawdown at Observation point: Far  ");
  EXPECT_EQ(WindowRow(8), Padded(""));
  EXPECT_EQ(WindowRow(9).substr(0, 52), "            Total Drawdown correct for water Table: ");

  // While Far's own values are shown, Near's dewatering is gone, and its
  // corrected drawdown was cleared after its key.
  test::TypeKeys(vc, "xxx");
  EXPECT_THROW(ScreenRun(Pacing::Stepping), ScriptExhausted);
  EXPECT_EQ(WindowRow(3).substr(0, 46), "          Drawdown at Observation point: Far  ");
  EXPECT_EQ(WindowRow(8), Padded(""));
  EXPECT_EQ(WindowRow(9), Padded(""));

  test::TypeKeys(vc, "xx");
  EXPECT_THROW(ScreenRun(Pacing::Stepping), ScriptExhausted);
  EXPECT_EQ(WindowRow(3).substr(0, 46), "          Drawdown at Observation point: Near ");
  EXPECT_EQ(WindowRow(8), Padded("          Aquifer is dewatered"));
  EXPECT_EQ(WindowRow(9), Padded("            Total Drawdown correct for water Table:        20.00 Ft."));
  EXPECT_DOUBLE_EQ(wellField.aquifer.transmissivity, 500 * 20);  // K * b, kept
}

TEST_F(RunTest, ContinuousRunWaitsBetweenValuesAndTakesTheStopKey) {
  wellField.stepCount = 2;
  EXPECT_EQ(ScreenRun(Pacing::Continuous), RunEnd::Completed);
  EXPECT_EQ(vc.delays(), (std::vector<int>{250, 250, 250, 250}));

  // The stop key is taken: left over, Enter would start the run again.
  vc.resetCounters();
  test::TypeKeys(vc, "<Enter>");
  EXPECT_EQ(ScreenRun(Pacing::Continuous), RunEnd::Stopped);
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_TRUE(vc.delays().empty());
}

TEST_F(RunTest, NoTimeStepsOpenAndCloseTheWindow) {
  wellField.stepCount = 0;
  const platform::Page before = vc.page();
  EXPECT_EQ(ScreenRun(Pacing::Stepping), RunEnd::Completed);
  EXPECT_EQ(vc.page().cells, before.cells);
}

TEST_F(RunTest, InvalidAquiferDataEndsTheScreenRun) {
  wellField.aquifer.transmissivity = 0;
  EXPECT_THROW(ScreenRun(Pacing::Stepping), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("Invalid Aquifer Data-Please check for zeros"), std::string::npos);
  EXPECT_EQ(WindowRow(1).substr(0, 21), "Time into simulation:");

  const platform::Page before = vc.page();
  test::TypeKeys(vc, "x");
  EXPECT_EQ(ScreenRun(Pacing::Stepping), RunEnd::InvalidAquifer);
  EXPECT_EQ(vc.page().cells, before.cells);
}

TEST_F(RunTest, RunsNeedWellsPointsAndAquifer) {
  wellField.aquiferType = AquiferType::None;
  EXPECT_THROW(RunAction(run, {RunOutput::Screen, Pacing::Stepping}), ScriptExhausted);
  EXPECT_EQ(ExhaustedRow(12).substr(1, 78), Centred("Must enter Well data, Observation data, and Aquifer"));
  EXPECT_EQ(ExhaustedRow(13).substr(1, 78), Centred("characteristics before any calculations can be made"));
  EXPECT_EQ(ExhaustedRow(14).substr(1, 78), Centred("Press return to continue"));
  test::TypeKeys(vc, "x");
  RunAction(run, {RunOutput::Printer, Pacing::Stepping});  // nothing printed, nothing asked after the key
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_FALSE(vc.page().cursorVisible);
}

class ReportTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    spool = (dir.path() / "kelo.prn").string();
    printerDevice.open(spool);
  }
  void TearDown() override {
    printerDevice.close();
    RunTest::TearDown();
  }
  std::string spool;
};

TEST_F(ReportTest, TitleAcceptedPrintsTheReport) {
  test::TypeKeys(vc, "Pumping test<Enter>y");
  RunAction(run, {RunOutput::Printer, Pacing::Stepping});
  const std::string report = dir.read("kelo.prn");
  EXPECT_EQ(report.substr(0, 4 + 34), "\r\n\r\n" + std::string(34, ' '));
  EXPECT_EQ(report.substr(38, 14), "Pumping test\r\n");
  EXPECT_NE(report.find("Total DrawDown in Confined Aquifer:                45.88 Ft.\r\n"), std::string::npos);
}

TEST_F(ReportTest, TitleDialogRetypesOrCancels) {
  // Not Y: "Retype Title?"; any key but N edits the title again.
  test::TypeKeys(vc, "First<Enter>n");
  EXPECT_THROW(RunAction(run, {RunOutput::Printer, Pacing::Stepping}), ScriptExhausted);
  EXPECT_EQ(ExhaustedRow(11).substr(1, 78), Padded("Retype Title? (Y,N)"));
  EXPECT_EQ(ExhaustedRow(12).substr(1, 5), "First");

  test::TypeKeys(vc, "First<Enter>nx<Enter>");
  EXPECT_THROW(RunAction(run, {RunOutput::Printer, Pacing::Stepping}), ScriptExhausted);
  EXPECT_EQ(ExhaustedRow(11).substr(1, 78), Padded("Is the Title below correct (Y or N):"));
  EXPECT_EQ(ExhaustedRow(12).substr(1, 78), Padded("First"));

  test::TypeKeys(vc, "First<Enter>nn");
  RunAction(run, {RunOutput::Printer, Pacing::Stepping});
  EXPECT_EQ(dir.read("kelo.prn"), "");
}

TEST_F(ReportTest, SpoolFileThatCannotBeOpenedIsNamed) {
  printerDevice.open((dir.path() / "missing" / "kelo.prn").string());
  EXPECT_THROW(RunAction(run, {RunOutput::Printer, Pacing::Stepping}), ScriptExhausted);
  const std::string message = ExhaustedRow(12);
  EXPECT_NE(message.find("Can not open the printer file"), std::string::npos) << message;
  EXPECT_NE(message.find("missing/kelo.prn: No such file or directory"), std::string::npos) << message;

  // Once the directory is there, the next report opens it.
  fs::create_directory(dir.path() / "missing");
  test::TypeKeys(vc, "<Enter>y");
  RunAction(run, {RunOutput::Printer, Pacing::Stepping});
  EXPECT_NE(dir.read("missing/kelo.prn").find("Results:"), std::string::npos);
}

// The spool moved away (as after `lp -o raw kelo.prn && mv ...`) or removed
// between two reports: the next report goes to a new kelo.prn, not into the
// file that was open. After each report a note says where it went, for two
// seconds (StatusNote).
TEST_F(ReportTest, ASpoolMovedAwayOrRemovedIsMadeAnew) {
  auto report = [&] {
    vc.resetCounters();
    test::TypeKeys(vc, "Field<Enter>y");
    RunAction(run, {RunOutput::Printer, Pacing::Stepping});
    EXPECT_EQ(vc.delays(), std::vector<int>(20, 100));
  };
  report();
  const std::string first = dir.read("kelo.prn");
  ASSERT_NE(first.find("Results:"), std::string::npos);
  fs::rename(spool, dir.path() / "sent.prn");
  report();
  EXPECT_EQ(dir.read("sent.prn"), first);
  EXPECT_EQ(dir.read("kelo.prn").size(), first.size());
  fs::remove(spool);
  report();
  EXPECT_EQ(dir.read("kelo.prn").size(), first.size());
  report();  // the same file again: appended
  EXPECT_EQ(dir.read("kelo.prn").size(), 2 * first.size());
  EXPECT_EQ(dir.read("sent.prn"), first);
}

TEST_F(ReportTest, FailedPrintingSaysTheReportIsIncomplete) {
  {
    // A file size limit makes every write past 10 bytes fail (EFBIG).
    test::FileSizeLimit limit(10);
    ASSERT_TRUE(limit.set());
    test::TypeKeys(vc, "<Enter>y");
    EXPECT_THROW(RunAction(run, {RunOutput::Printer, Pacing::Stepping}), ScriptExhausted);
  }
  const std::string message = ExhaustedRow(12);
  EXPECT_NE(message.find("Printing to "), std::string::npos) << message;
  EXPECT_NE(message.find("kelo.prn failed: File too large - report incomplete"), std::string::npos) << message;
}

class FileTest : public RunTest {
 protected:
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(FileTest, XyzFileWrittenAndFinished) {
  wellField.zElevation = 100;
  test::TypeKeys(vc, "<Enter>");
  SaveXyzFile(run, Path("out.xyz"));
  EXPECT_EQ(dir.read("out.xyz"), "     100.0        0.0        54.12\r\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  // The finishing text over the status window's.
  EXPECT_THROW(SaveXyzFile(run, Path("second.xyz")), ScriptExhausted);
  EXPECT_EQ(ExhaustedRow(24).substr(1, 78), Padded("Finished with XYZ File, Press Return to Continue"));
}

TEST_F(FileTest, ExistingFileIsReplacedOnlyOnYes) {
  dir.write("out.xyz", "old\r\n");
  test::TypeKeys(vc, "n");
  SaveXyzFile(run, Path("out.xyz"));
  EXPECT_EQ(dir.read("out.xyz"), "old\r\n");

  EXPECT_THROW(SaveXyzFile(run, Path("out.xyz")), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("File already exists.  Overwrite it (Y/N)?"), std::string::npos);

  test::TypeKeys(vc, "y<Enter>");
  SaveXyzFile(run, Path("out.xyz"));
  EXPECT_EQ(dir.read("out.xyz"), "     100.0        0.0       -45.88\r\n");

  // A file that cannot be read still exists and is asked about.
  chmod(Path("out.xyz").c_str(), 0);
  test::TypeKeys(vc, "n");
  SaveXyzFile(run, Path("out.xyz"));
  EXPECT_EQ(vc.pendingKeys(), 0u);
  chmod(Path("out.xyz").c_str(), 0644);
}

TEST_F(FileTest, FileThatCannotBeWrittenIsNamedAndNothingIsTouched) {
  const std::string longName = Path("no such directory/" + std::string(90, 'x') + ".dat");
  wellField.stepCount = 3;
  EXPECT_THROW(SaveTimeDrawdownFile(run, longName), ScriptExhausted);
  const std::string message = ExhaustedRow(12);
  EXPECT_NE(message.find("Can not write ..."), std::string::npos) << message;
  EXPECT_NE(message.find("xxx.dat: No such file or directory"), std::string::npos) << message;
  test::TypeKeys(vc, "x");
  SaveTimeDrawdownFile(run, longName);  // no point list, no status window after the message
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(FilesIn(dir.path()), 0u);

  // A write-protected file: asked about, then refused by name.
  dir.write("locked.xyz", "old\r\n");
  chmod(Path("locked.xyz").c_str(), 0444);
  test::TypeKeys(vc, "y");
  EXPECT_THROW(SaveXyzFile(run, Path("locked.xyz")), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("locked.xyz: Permission denied"), std::string::npos) << ExhaustedRow(12);
  EXPECT_EQ(dir.read("locked.xyz"), "old\r\n");
}

TEST_F(FileTest, WhatIsNoFileIsRefusedWithoutAQuestion) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("dir.xyz")));
  ASSERT_EQ(mkfifo(Path("pipe.xyz").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"dir.xyz", "dir.xyz: Is a directory"}, {"pipe.xyz", "pipe.xyz: Not a regular file"}};
  for (const auto& c : cases) {
    EXPECT_THROW(SaveXyzFile(run, Path(c.name)), ScriptExhausted) << c.name;
    EXPECT_NE(ExhaustedRow(12).find(std::string("Can not write ")), std::string::npos) << ExhaustedRow(12);
    EXPECT_NE(ExhaustedRow(12).find(c.reason), std::string::npos) << ExhaustedRow(12);
    test::TypeKeys(vc, "x");
    SaveXyzFile(run, Path(c.name));
    EXPECT_EQ(vc.pendingKeys(), 0u) << c.name;
  }
  EXPECT_EQ(FilesIn(dir.path()), 2u);
}

TEST_F(FileTest, FailedRunLeavesTheOldFile) {
  dir.write("out.dat", "old\r\n");
  wellField.stepCount = 3;
  wellField.aquifer.transmissivity = 0;
  test::TypeKeys(vc, "y<Enter>");  // overwrite, the first point
  EXPECT_THROW(SaveTimeDrawdownFile(run, Path("out.dat")), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("Invalid Aquifer Data-Please check for zeros"), std::string::npos);
  EXPECT_NE(ExhaustedRow(24).find("Saving Data Draw Down File"), std::string::npos);

  const platform::Page before = vc.page();
  test::TypeKeys(vc, "y<Enter>x");  // the message's key; no "File is now Saved" key after it
  SaveTimeDrawdownFile(run, Path("out.dat"));
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(vc.page().cells, before.cells);
  EXPECT_EQ(dir.read("out.dat"), "old\r\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST_F(FileTest, FailedWriteSaysTheFileIsIncomplete) {
  dir.write("out.xyz", "old\r\n");
  {
    // A file size limit makes every write past 10 bytes fail (EFBIG).
    test::FileSizeLimit limit(10);
    ASSERT_TRUE(limit.set());
    test::TypeKeys(vc, "y");
    EXPECT_THROW(SaveXyzFile(run, Path("out.xyz")), ScriptExhausted);
  }
  const std::string message = ExhaustedRow(12);
  EXPECT_NE(message.find("Writing "), std::string::npos) << message;
  EXPECT_NE(message.find("out.xyz failed: File too large - incomplete, not saved"), std::string::npos) << message;
  EXPECT_EQ(ExhaustedRow(24).find("Finished"), std::string::npos);
  EXPECT_EQ(dir.read("out.xyz"), "old\r\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST_F(FileTest, StepCountsTheFilesNeed) {
  wellField.stepCount = 2;
  EXPECT_THROW(RunAction(run, {RunOutput::XyzFile, Pacing::Stepping}), ScriptExhausted);
  EXPECT_EQ(ExhaustedRow(7).substr(1, 66) + "|", "Can not have more than one time step and write a X,Y,Z data file. |");
  EXPECT_EQ(ExhaustedRow(8).substr(1, 66) + "|", "Program would not know which time step to write to the data file! |");
  EXPECT_EQ(ExhaustedRow(9).substr(1, 26), "            <press return>");
  EXPECT_THROW(RunAction(run, {RunOutput::TimeDrawdownFile, Pacing::Stepping}), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("Program must have more than 3 time steps to write time drawdown file!"),
            std::string::npos);
}

TEST_F(FileTest, TimeDrawdownFileOfTheChosenPoint) {
  AddPoint("OW-2", 200, 0);
  wellField.stepCount = 3;
  test::TypeKeys(vc, "<Down><Enter><Enter>");
  SaveTimeDrawdownFile(run, Path("out.dat"));
  const std::string file = dir.read("out.dat");
  EXPECT_EQ(file.size(), 3 * 30u);
  EXPECT_EQ(file.substr(0, 15), "        1.00000");
  EXPECT_EQ(file.substr(60, 15), "        3.00000");
}

// The menu items through the file picker: a typed name gets the item's
// extension and is found again in another letter case; the overwrite
// question keeps the file on N and replaces it on Y; the bytes are those of
// the screen-free writers.
TEST_F(FileTest, PickedNamesThroughTheMenuItems) {
  test::TypeKeys(vc, "levels<Enter><Enter>");
  RunAction(run, {RunOutput::XyzFile, Pacing::Stepping});
  EXPECT_EQ(dir.read("levels.xyz"), "     100.0        0.0       -45.88\r\n");
  EXPECT_EQ(vc.pendingKeys(), 0u);

  wellField.zElevation = 100;
  test::TypeKeys(vc, "LEVELS<Enter>n");
  RunAction(run, {RunOutput::XyzFile, Pacing::Stepping});
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(dir.read("levels.xyz"), "     100.0        0.0       -45.88\r\n");

  test::TypeKeys(vc, "levels.txt<Enter>y<Enter>");
  RunAction(run, {RunOutput::XyzFile, Pacing::Stepping});
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(dir.read("levels.xyz"), "     100.0        0.0        54.12\r\n");

  AddPoint("OW-2", 200, 0);
  wellField.stepCount = 3;
  int error = 0;
  ASSERT_EQ(WriteTimeDrawdownFile(wellField, 2, Path("expected.txt"), error), RunEnd::Completed);
  test::TypeKeys(vc, "ow2<Enter><Down><Enter><Enter>");
  RunAction(run, {RunOutput::TimeDrawdownFile, Pacing::Stepping});
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(dir.read("ow2.dat"), dir.read("expected.txt"));
  EXPECT_EQ(dir.read("ow2.dat").substr(0, 30), "        1.00000        37.94\r\n");  // OW-2, 200 ft away
  EXPECT_EQ(FilesIn(dir.path()), 3u);

  // A directory that does not exist: named, and nothing more is asked.
  test::TypeKeys(vc, "nowhere/ow2<Enter>");
  EXPECT_THROW(RunAction(run, {RunOutput::TimeDrawdownFile, Pacing::Stepping}), ScriptExhausted);
  EXPECT_NE(ExhaustedRow(12).find("Can not write nowhere/ow2.dat: No such file or directory"), std::string::npos)
      << ExhaustedRow(12);
  EXPECT_EQ(FilesIn(dir.path()), 3u);
}

TEST_F(RunTest, SelectWellScrollsThroughTwelvePoints) {
  wellField.observationPointCount = 0;
  for (int i = 1; i <= 12; ++i) AddPoint(("P" + std::to_string(i)).c_str(), i, 0);
  auto row = [&](int r) { return ExhaustedRow(7 + r).substr(2, 22); };
  const std::uint8_t highlight = Attr(MenuHighlightCharacter);

  // Up on the first point changes nothing; other keys beep.
  test::TypeKeys(vc, "<Up>x<Esc>");
  EXPECT_THROW(SelectObservationPoint(wellField), ScriptExhausted);
  EXPECT_EQ(vc.errorTones(), 2);
  EXPECT_EQ(row(1), std::string(12, ' ') + "P1        ");
  EXPECT_EQ(vc.exhaustedPage().at(8, 15).attr, highlight);
  EXPECT_EQ(vc.exhaustedPage().at(8, 17).attr, Attr(MenuColor));  // only the name is highlighted
  EXPECT_EQ(ExhaustedRow(18)[1], '\xC0');

  // Ten Downs: point 11 highlighted on the last row, the list moved by one.
  test::TypeKeys(vc, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>");
  EXPECT_THROW(SelectObservationPoint(wellField), ScriptExhausted);
  EXPECT_EQ(row(1), std::string(12, ' ') + "P2        ");
  EXPECT_EQ(row(10), std::string(12, ' ') + "P11       ");
  EXPECT_EQ(vc.exhaustedPage().at(17, 15).attr, highlight);
  EXPECT_NE(vc.exhaustedPage().at(16, 15).attr, highlight);

  test::TypeKeys(vc, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>");
  EXPECT_EQ(SelectObservationPoint(wellField), 12);  // Down on the last stays there
  test::TypeKeys(vc, "<Down><Down><Home><Enter>");
  EXPECT_EQ(SelectObservationPoint(wellField), 1);
}

// Among many points: PgDn and PgUp move by the ten rows shown, End goes to
// the last, and typing the first characters of a name goes to it.
TEST_F(RunTest, SelectWellPagesAndFindsTypedNames) {
  wellField.observationPointCount = 0;
  for (int i = 1; i <= 441; ++i) AddPoint(("Grid# " + std::to_string(i)).c_str(), i, 0);
  auto row = [&](int r) { return ExhaustedRow(7 + r).substr(14, 10); };
  struct Case {
    const char* keys;
    int chosen;
    const char* firstRow;  // the name on the list's first row
  } cases[] = {
      {"<PgDn>", 11, "Grid# 11  "},
      {"<PgDn><PgDn><PgUp>", 11, "Grid# 11  "},
      {"<Down><Down><PgDn>", 13, "Grid# 11  "},
      {"<End>", 441, "Grid# 432 "},
      {"<End><PgUp>", 431, "Grid# 422 "},
      {"<End><PgDn><Home>", 1, "Grid# 1   "},
      {"<PgUp>", 1, "Grid# 1   "},
      {"Grid# 221", 221, "Grid# 212 "},
      {"grid# 22", 22, "Grid# 13  "},  // letters in either case
      {"Grid# 4<Down>Grid# 40", 40, "Grid# 31  "},
  };
  for (const Case& c : cases) {
    test::TypeKeys(vc, std::string(c.keys) + "<Enter>");
    EXPECT_EQ(SelectObservationPoint(wellField), c.chosen) << c.keys;
    test::TypeKeys(vc, c.keys);
    EXPECT_THROW(SelectObservationPoint(wellField), ScriptExhausted);
    EXPECT_EQ(row(1), c.firstRow) << c.keys;
  }
  EXPECT_EQ(vc.errorTones(), 0);
  // A name that begins with nothing typed beeps and stays.
  test::TypeKeys(vc, "<Down>Q<Enter>");
  EXPECT_EQ(SelectObservationPoint(wellField), 2);
  EXPECT_EQ(vc.errorTones(), 1);
}

TEST_F(RunTest, ElevationOfZ) {
  test::TypeKeys(vc, "250<Enter>");
  EnterZElevation(run);
  EXPECT_EQ(wellField.zElevation, 250);
  test::TypeKeys(vc, "9<Esc>");
  EnterZElevation(run);
  EXPECT_EQ(wellField.zElevation, 250);
}

}  // namespace
}  // namespace kelo
