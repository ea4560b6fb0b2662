// What the batch command tests share: running the command line with its
// output captured, and small projects written as project files.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "platform/staged_file.h"
#include "project/project_file.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo::cli::test {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

inline Outcome Kelo(const std::vector<std::string>& arguments) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = Main(arguments);
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

using kelo::test::StringSink;

// A command line the command refuses, its exit code and its message (empty:
// the message is not compared).
struct Refusal {
  std::vector<std::string> arguments;
  int code;
  std::string err;
};

// The entries of `dir`: a refused command leaves no output and no temporary file.
inline std::size_t FileCount(const kelo::test::TempDir& dir) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()));
}

// Two pumping wells and three typed observation points in a confined
// aquifer, `steps` time steps of half a day.
inline WellField SmallField(int steps) {
  WellField field;
  field.pumpingWellCount = 2;
  field.pumpingWell(1) = {600, 500, 350, 0, "PW-1"};
  field.pumpingWell(2) = {1500, 900, 500, 10, "PW-2"};
  field.observationLayout = ObservationLayout::Random;
  field.observationPointCount = 3;
  field.observationPoint(1) = {10, 20, "OW-1"};
  field.observationPoint(2) = {800, 700, "OW-2"};
  field.observationPoint(3) = {1500, 905, "Next Door"};
  field.stepDays = 0.5;
  field.stepMinutes = 720;
  field.stepCount = steps;
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 15000;
  field.aquifer.storage = 0.0002;
  return field;
}

// Writes `field` as the project file `name` in `dir` and reads it back, so
// that the expected outputs come from exactly what the command reads.
inline WellField SaveProject(const kelo::test::TempDir& dir, const std::string& name, const WellField& field) {
  dir.write(name, ProjectFileText(field));
  WellField read;
  EXPECT_EQ(ReadProjectFile((dir.path() / name).string(), read), std::nullopt);
  return read;
}

}  // namespace kelo::cli::test
