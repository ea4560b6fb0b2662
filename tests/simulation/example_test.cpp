// The two-well example of data/examples/ through the X,Y,Z writer, against
// the drawdowns that tools/two_wells_example.py computes with the exact
// well function: every point within 0.006 ft (the 2 decimals of the file
// and the error of the program's short approximation of W).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/outputs.h"
#include "support/test_support.h"

namespace kelo {
namespace {

std::string ExampleFile(const std::string& name) { return std::string(KELO_DATA_SOURCE_DIR) + "/examples/" + name; }

// Reads the project files of the example (the whole format, as the
// program's project reader takes it: names on their own lines, numbers free
// format in order).
WellField LoadProject(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  auto line = [&in] {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
  };
  auto numbers = [&](int n) {
    std::istringstream values(line());
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v) values >> x;
    return v;
  };
  WellField field;
  EXPECT_EQ(line(), "Kelo well program");
  field.pumpingWellCount = static_cast<int>(numbers(1)[0]);
  for (int w = 1; w <= field.pumpingWellCount; ++w) {
    PumpingWell& well = field.pumpingWell(w);
    well.name = line().substr(0, 10);
    const auto v = numbers(4);
    well.x = v[0], well.y = v[1], well.discharge = v[2], well.daysBefore = v[3];
  }
  if (line().substr(0, 10) == "Grid") {
    for (int i = 0; i < 6; ++i) line();
  }
  field.observationPointCount = static_cast<int>(numbers(1)[0]);
  for (int p = 1; p <= field.observationPointCount; ++p) {
    ObservationPoint& point = field.observationPoint(p);
    point.name = line().substr(0, 10);
    const auto v = numbers(2);
    point.x = v[0], point.y = v[1];
  }
  field.stepDays = numbers(1)[0];
  field.stepCount = static_cast<int>(numbers(1)[0]);
  const bool confined = line().substr(0, 24) == "Confined";
  field.aquiferType = confined ? AquiferType::Confined : AquiferType::Unconfined;
  (confined ? field.aquifer.transmissivity : field.aquifer.conductivity) = numbers(1)[0];
  field.aquifer.storage = numbers(1)[0];
  if (!confined) field.aquifer.thickness = numbers(1)[0];
  return field;
}

using test::StringSink;

TEST(TwoWellExample, XyzFileAgreesWithTheExactWellFunction) {
  std::string xyz;
  for (const char* name : {"two_wells_rows_01_25.kel", "two_wells_rows_26_50.kel"}) {
    const WellField field = LoadProject(ExampleFile(name));
    ASSERT_EQ(field.observationPointCount, 1250);
    ASSERT_EQ(field.stepCount, 1);
    StringSink sink;
    ASSERT_EQ(WriteXyzFile(field, 1, 0, sink), RunEnd::Completed);
    xyz += sink.text;
  }

  std::ifstream expected(ExampleFile("two_wells_expected.txt"));
  std::istringstream written(xyz);
  std::string reference;
  int points = 0;
  double largest = 0;
  while (std::getline(expected, reference)) {
    if (reference.empty() || reference[0] == '#') continue;
    double x = 0, y = 0, drawdown = 0;
    std::istringstream(reference) >> x >> y >> drawdown;
    std::string row;
    ASSERT_TRUE(std::getline(written, row)) << "point " << points + 1;
    ASSERT_EQ(row.size(), 10 + 1 + 10 + 1 + 12 + 1u);
    EXPECT_EQ(row.back(), '\r');
    const double wx = std::stod(row.substr(0, 10)), wy = std::stod(row.substr(11, 10));
    const double z = std::stod(row.substr(22, 12));
    EXPECT_NEAR(wx, x, 0.05);
    EXPECT_NEAR(wy, y, 0.05);
    EXPECT_NEAR(-z, drawdown, 0.006) << "at " << x << ", " << y;
    largest = std::max(largest, -z);
    ++points;
  }
  EXPECT_EQ(points, 2500);
  EXPECT_FALSE(std::getline(written, reference));
  EXPECT_NEAR(largest, 50.58, 0.005);
}

}  // namespace
}  // namespace kelo
