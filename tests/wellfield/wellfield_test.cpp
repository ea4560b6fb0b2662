/*
 * Checks that resetting and clearing a well field leave no old data behind, and that its slots are
 * numbered from 1. Each test starts from a field the fixture has just reset. The reset and
 * clearing tests then fill every slot with non-blank values, so that a slot passed over shows up.
 * Counts and layout are compared apart from the slots, because clearing slots must not change
 * them.
 */
#include "wellfield/wellfield.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>


namespace kelo {
namespace {

// True only when all five fields are blank, so a half-cleared well counts as not blank. The blank
// name is one space, not an empty string.
bool IsBlank(const PumpingWell& w) {
  return w.name == " " && w.x == 0 && w.y == 0 && w.discharge == 0 && w.daysBefore == 0;
}
bool IsBlank(const ObservationPoint& p) { return p.name == " " && p.x == 0 && p.y == 0; }

class WellFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWellFieldData(wellField); }

  // A project with every field away from its start-up value: a full grid of
  // 2000 cells, 100 wells, an unconfined aquifer, several steps.
  void FillEverything() {
    WellField& f = wellField;
    // Counting from 1 also keeps the coordinates away from 0: slot 1 gets x = 10 and y = -5.
    for (int i = 1; i <= kMaxPumpingWells; ++i) f.pumpingWell(i) = {10.0 * i, -5.0 * i, 500, 2.5, "PW" + std::to_string(i)};
    f.pumpingWellCount = kMaxPumpingWells;
    f.grid = {50, 40, 100, 200, -1000, 500};
    for (int i = 1; i <= kMaxObservationPoints; ++i)
      f.observationPoint(i) = {1.0 * i, 2.0 * i, "Grid# " + std::to_string(i)};
    f.observationPointCount = kMaxObservationPoints;
    f.observationLayout = ObservationLayout::Grid;
    f.stepDays = 0.5;
    // The same half day in minutes, 0.5 * 1440 = 720; the start-up pair is 1 day and 1440 minutes.
    f.stepMinutes = 720;
    f.stepCount = 30;
    f.aquiferType = AquiferType::Unconfined;
    f.aquifer = {15000, 0.2, 50, 300};
    f.zElevation = 100;
    f.mainFileName = "/tmp/site.kel";
    f.graphFileName = "/tmp/site.dat";
    f.yReversed = false;
  }

  WellField wellField;
};

TEST_F(WellFieldTest, ResetAfterAFullProjectGivesTheStartUpState) {
  FillEverything();

  ResetWellFieldData(wellField);

  const WellField& f = wellField;
  for (int i = 1; i <= kMaxPumpingWells; ++i) EXPECT_TRUE(IsBlank(f.pumpingWell(i))) << "well slot " << i;
  for (int i = 1; i <= kMaxObservationPoints; ++i) EXPECT_TRUE(IsBlank(f.observationPoint(i))) << "point slot " << i;
  EXPECT_EQ(f.pumpingWellCount, 0);
  EXPECT_EQ(f.observationPointCount, 0);
  EXPECT_EQ(f.observationLayout, ObservationLayout::Unset);
  EXPECT_EQ(f.grid, GridSpec{});
  EXPECT_EQ(f.stepCount, 1);
  EXPECT_EQ(f.stepDays, 1.0);
  EXPECT_EQ(f.stepMinutes, 1440.0);
  EXPECT_EQ(f.aquiferType, AquiferType::None);
  EXPECT_EQ(f.aquifer, AquiferProperties{});
  EXPECT_EQ(f.zElevation, 0);
  EXPECT_EQ(f.mainFileName, "None");
  EXPECT_EQ(f.graphFileName, "None");
  EXPECT_TRUE(f.yReversed);
}

TEST_F(WellFieldTest, ClearingBlanksOnlyTheSlotsAndLeavesCountsToTheCaller) {
  FillEverything();

  ClearObservationPoints(wellField, 1, 0);  // first > last: nothing
  ClearObservationPoints(wellField, 7, 3);
  // ASSERT, not EXPECT: the checks below tell nothing unless every slot is still filled here.
  for (int i = 1; i <= kMaxObservationPoints; ++i) ASSERT_FALSE(IsBlank(wellField.observationPoint(i))) << i;

  // Both ends belong to the range: 2 to 4 go blank, 1 and 5 stay.
  ClearObservationPoints(wellField, 2, 4);
  EXPECT_FALSE(IsBlank(wellField.observationPoint(1)));
  EXPECT_TRUE(IsBlank(wellField.observationPoint(2)));
  EXPECT_TRUE(IsBlank(wellField.observationPoint(4)));
  EXPECT_FALSE(IsBlank(wellField.observationPoint(5)));
  EXPECT_EQ(wellField.observationPoint(5).name, "Grid# 5");

  ClearObservationPoints(wellField, 1999, 2000);
  EXPECT_TRUE(IsBlank(wellField.observationPoint(2000)));
  // Five slots are blank by now, yet the count is still the full one; a caller that drops points
  // has to lower it itself.
  EXPECT_EQ(wellField.observationPointCount, kMaxObservationPoints);
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Grid);

  ClearPumpingWells(wellField);
  for (int i = 1; i <= kMaxPumpingWells; ++i) EXPECT_TRUE(IsBlank(wellField.pumpingWell(i))) << i;
  EXPECT_EQ(wellField.pumpingWellCount, kMaxPumpingWells);
}

TEST_F(WellFieldTest, SlotsAreNumberedFromOne) {
  wellField.pumpingWell(1).name = "first";
  wellField.observationPoint(kMaxObservationPoints).name = "last";
  EXPECT_EQ(wellField.pumpingWells.front().name, "first");
  EXPECT_EQ(wellField.observationPoints.back().name, "last");
  // Slot 0 and the slot past the end must throw, not reach a neighbouring element.
  EXPECT_THROW(wellField.pumpingWell(0), std::out_of_range);
  EXPECT_THROW(wellField.pumpingWell(kMaxPumpingWells + 1), std::out_of_range);
  EXPECT_THROW(wellField.observationPoint(kMaxObservationPoints + 1), std::out_of_range);
  EXPECT_EQ(CutText("Well-Number-12", kWellNameLength), "Well-Numbe");
}

}  // namespace
}  // namespace kelo
