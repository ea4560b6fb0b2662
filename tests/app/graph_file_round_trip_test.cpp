/*
 * Writes the time-drawdown file of a small confined well field, loads it with the graph reader and
 * compares each record with the numbers parsed straight from the file's text. Both sides start
 * from the same decimal digits, so exact equality is asked, not a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graph/graph_data.h"
#include "simulation/outputs.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo::test {
namespace {

// What a run writes, the graph reader reads back record for record, with
// the ranges of the same pass.
TEST(GraphFileRoundTrip, TheTimeDrawdownFileOfARunReadsBackExactly) {
  WellField field;
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 10000;
  field.aquifer.storage = 0.0001;
  field.pumpingWell(++field.pumpingWellCount) = PumpingWell{0, 0, 500, 0, "PW-1"};
  field.observationPoint(++field.observationPointCount) = ObservationPoint{100, 0, "OW-1"};
  field.stepCount = 100;
  field.stepDays = 0.25;
  TempDir dir;
  const std::string path = (dir.path() / "ow1.dat").string();
  int error = 0;
  ASSERT_EQ(WriteTimeDrawdownFile(field, 1, path, error), RunEnd::Completed);

  GraphData data;
  ASSERT_EQ(LoadGraphFile(path, data), GraphLoadOutcome::Loaded);
  ASSERT_EQ(data.records.size(), 100u);
  const std::string text = dir.read("ow1.dat");
  std::size_t at = 0;
  // A line holds the time in its first 15 characters and the drawdown from offset 16; the step of
  // 2 passes its CR LF.
  for (const GraphRecord& r : data.records) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    EXPECT_EQ(r.time, std::stod(line.substr(0, 15))) << line;
    EXPECT_EQ(r.drawdown, std::stod(line.substr(16))) << line;
    at = end + 2;
  }
  // 100 steps of 0.25 days end at 25. Drawdown grows under steady pumping, so its extremes are the
  // first and last records.
  EXPECT_EQ(data.minTime, 0.25);
  EXPECT_EQ(data.maxTime, 25);
  EXPECT_EQ(data.minDrawdown, data.records.front().drawdown);
  EXPECT_EQ(data.maxDrawdown, data.records.back().drawdown);
  EXPECT_GT(data.maxDrawdown, data.minDrawdown);
}

}  // namespace
}  // namespace kelo::test
