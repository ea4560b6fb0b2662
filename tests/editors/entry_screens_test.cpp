// The time-step and aquifer entry screens, run through the shipped menu file:
// Simulate (s) > Time steps (t) with the lines Number (n), Days (d) and
// Minutes (m); Aquifer (a) > Confined (c) with Transmissivity (t) and Storage
// (s), and Unconfined (u) with Hydraulic conductivity (h), Specific yield (s)
// and Saturated thickness (t).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/virtual_console.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

using platform::ScriptExhausted;
using platform::VirtualConsole;

// Screen positions of the values: the window insides of the shipped pick
// lists and the value columns of the screens.
constexpr int kStepsColumn = 2 + 27;        // time steps: inside from column 3, rows 14 to 16
constexpr int kConfinedColumn = 16 + 30;    // confined: inside from column 17, rows 9 and 10
constexpr int kUnconfinedColumn = 11 + 40;  // unconfined: inside from column 12, rows 9 to 11

class EntryScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    std::filesystem::copy_file(std::filesystem::path(KELO_DATA_SOURCE_DIR) / "kelo.MNI", dir.path() / "kelo.MNI");
  }

  // Starts the program afresh, passes the title screen and types `keys`;
  // the program is left waiting for the key after them.
  void Run(std::string_view keys) {
    test::TypeKeys(vc, "<Enter>");
    test::TypeKeys(vc, keys);
    EXPECT_THROW(RunKelo(program), ScriptExhausted) << keys;
    vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
  }

  std::string ErrorRow() const { return vc.rowText(13); }

  VirtualConsole vc;
  test::TempDir dir;
  Program program;
  const WellField& wellField = program.wellField;
};

TEST_F(EntryScreensTest, DaysAndMinutesKeptInStep) {
  Run("st");
  EXPECT_EQ(vc.text(14, 4, 20), "Number of time steps");
  EXPECT_EQ(vc.text(14, kStepsColumn, 9), "        1");
  EXPECT_EQ(vc.text(15, kStepsColumn, 9), "   1.0000");
  EXPECT_EQ(vc.text(16, kStepsColumn, 20), "             1440.00");
  EXPECT_EQ(vc.attrAt(16, kStepsColumn + 19), SchemeInUse()[MenuColor]);

  Run("std2<Enter>");
  EXPECT_EQ(vc.text(15, kStepsColumn, 9), "   2.0000");
  EXPECT_EQ(vc.text(16, kStepsColumn, 20), "             2880.00");
  EXPECT_DOUBLE_EQ(wellField.stepMinutes, 2880);

  Run("stm720<Enter>");
  EXPECT_EQ(vc.text(15, kStepsColumn, 9), "   0.5000");
  EXPECT_EQ(vc.text(16, kStepsColumn, 20), "              720.00");
  EXPECT_DOUBLE_EQ(wellField.stepDays, 0.5);

  // The days field, with no decimals of its own, offers 0.5 as it is, and
  // passing through it keeps it.
  Run("stm720<Enter>d");
  EXPECT_EQ(vc.text(15, kStepsColumn, 9), "      0.5");
  Run("stm720<Enter>d<Enter>");
  EXPECT_EQ(vc.text(12, 37, 7).find("ERROR"), std::string::npos);
  EXPECT_DOUBLE_EQ(wellField.stepDays, 0.5);
  EXPECT_EQ(vc.text(16, kStepsColumn, 20), "              720.00");
  Run("stm720<Enter>d3<Esc>");
  EXPECT_DOUBLE_EQ(wellField.stepDays, 0.5);
  EXPECT_DOUBLE_EQ(wellField.stepMinutes, 720);

  // Fewer minutes than the days line takes are allowed.
  Run("stm0.1<Enter>");
  EXPECT_DOUBLE_EQ(wellField.stepDays, 0.1 / 1440);
  EXPECT_EQ(vc.text(15, kStepsColumn, 9), "   0.0001");
}

TEST_F(EntryScreensTest, StepCountOutOfRangeKeepsTheOldValue) {
  Run("stn7<Enter>n101<Enter>");
  EXPECT_NE(ErrorRow().find("Error in Range of values.  Must be =>   1 and <= 100  <PRESS RETURN>"),
            std::string::npos);
  EXPECT_EQ(vc.text(12, 37, 7), " ERROR ");

  Run("stn7<Enter>n101<Enter>x<Esc>");
  EXPECT_EQ(wellField.stepCount, 7);
  EXPECT_EQ(vc.text(14, kStepsColumn, 9), "        7");
  EXPECT_EQ(vc.text(12, 37, 7).find("ERROR"), std::string::npos);
}

TEST_F(EntryScreensTest, StorageSharedByBothAquiferScreens) {
  Run("acs0.02<Enter>");
  EXPECT_NE(ErrorRow().find("Must be =>     0.00 and <=    0.01  <PRESS RETURN>"), std::string::npos);

  Run("acs0.02<Enter>x<Esc><Esc>us0.3<Enter>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.storage, 0.3);
  EXPECT_EQ(vc.text(10, 13, 14), "Specific yield");
  EXPECT_EQ(vc.text(10, kUnconfinedColumn, 17), "        0.3000000");

  Run("acs0.02<Enter>x<Esc><Esc>us0.3<Enter><Esc>c");
  EXPECT_EQ(vc.text(10, 18, 19), "Storage coefficient");
  EXPECT_EQ(vc.text(10, kConfinedColumn, 16), "        0.300000");
  EXPECT_EQ(wellField.aquiferType, AquiferType::Confined);
}

TEST_F(EntryScreensTest, ConductivityOfZeroRefusedThoughTheBoundShowsAsZero) {
  Run("auh5<Enter>h0<Enter>");
  // The message is 81 characters: it fills the 78 columns inside the box
  // and leaves its frame whole.
  EXPECT_EQ(vc.rowText(13),
            "\xB3" + std::string("Error in Range of values.  Must be =>          0 and <= 100000000  <PRESS RETURN>")
                         .substr(0, 78) + "\xB3");
  EXPECT_EQ(vc.text(12, 80, 1), "\xBF");

  Run("auh5<Enter>h0<Enter>x<Esc>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.conductivity, 5);
  EXPECT_EQ(vc.text(9, kUnconfinedColumn, 17), "        5.0000000");

  // A thickness of 0 is accepted here; the run reports it.
  Run("aut1e7<Enter>");
  EXPECT_NE(ErrorRow().find("Must be =>   0 and <=1000000  <PRESS RETURN>"), std::string::npos);
  Run("aut1e6<Enter>t0<Enter>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.thickness, 0);
}

TEST_F(EntryScreensTest, OpeningAnAquiferScreenChoosesTheType) {
  Run("a");
  EXPECT_EQ(vc.text(24, 1, 23), "Aquifer            None");
  auto cells = vc.page().cells;

  Run("ac<Esc>");
  EXPECT_EQ(vc.text(24, 1, 27), "Aquifer            Confined");
  EXPECT_EQ(wellField.aquifer, AquiferProperties{});
  // Back in the pull-down with the window gone: only the status panel
  // changed (and the free-memory figure on row 1).
  for (int row = 2; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(vc.page().at(row, column), cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)])
          << row << "," << column;
    }
  }

  Run("au<Esc>");
  EXPECT_EQ(vc.text(24, 1, 29), "Aquifer            Unconfined");
  Run("au<Esc>c<Esc>");
  EXPECT_EQ(vc.text(24, 1, 29), "Aquifer            Confined  ");
}

TEST_F(EntryScreensTest, VerticalKeysLeaveAFieldOnlyAfterEnter) {
  // After the first field ended with Enter, Up ends the next one; the screen
  // takes the value and goes back to its pick list.
  Run("act123<Enter>t456<Up>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.transmissivity, 456);
  EXPECT_EQ(vc.text(9, kConfinedColumn, 16), "      456.000000");
  EXPECT_FALSE(vc.page().cursorVisible);
}

TEST_F(EntryScreensTest, ClearAllDataResetsTheWellFieldOnYesOnly) {
  Run("act123<Enter><Esc><Esc><F5>n");
  EXPECT_EQ(vc.text(24, 1, 27), "Aquifer            Confined");
  EXPECT_DOUBLE_EQ(wellField.aquifer.transmissivity, 123);
  Run("act123<Enter><Esc><Esc><F9><F5>y");
  EXPECT_EQ(vc.text(24, 1, 23), "Aquifer            None");
  EXPECT_EQ(vc.text(23, 1, 23), "Y-Reversed         True");
  EXPECT_DOUBLE_EQ(wellField.aquifer.transmissivity, 0);
}

TEST_F(EntryScreensTest, FieldsOfferTheStoredValueWithTheDecimalsItNeeds) {
  // A storage coefficient of 0.0002 would start as "0.00" (4 wide, 2
  // decimals): it is offered as it is, and kept when accepted.
  Run("acs0.0002<Enter>s");
  EXPECT_EQ(vc.text(10, kConfinedColumn, 7), "0.0002 ");
  Run("acs0.0002<Enter>s<Enter>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.storage, 0.0002);
  // A conductivity of 2.5e-8 needs 9 decimals, too many for the field of
  // 17: the field shows "0" and passing through it keeps the value.
  Run("auh0.000000025<Enter>h");
  EXPECT_EQ(vc.text(9, kUnconfinedColumn, 11), "0.000000025");
  Run("auh0.000000025<Enter>h<Enter>");
  EXPECT_DOUBLE_EQ(wellField.aquifer.conductivity, 0.000000025);
}

}  // namespace
}  // namespace kelo
