// The well field the grid, map and run benchmarks compute on: the 100
// pumping wells of the kernel benchmark (the same generator and draws as
// tools/bench_random.py, so the numpy scripts compute on them too), named
// PW-1 .. PW-100, in a confined aquifer of T = 20000 and S = 0.0005. No
// observation points and no time steps: each benchmark adds its own.
#pragma once

#include <string>

#include "tools/bench_random.h"
#include "wellfield/wellfield.h"

namespace kelo::bench {

inline constexpr int kBenchWells = 100;

inline WellField BenchWellField() {
  WellField field;
  Lcg random;
  field.pumpingWellCount = kBenchWells;
  for (int i = 1; i <= kBenchWells; ++i) {
    PumpingWell& w = field.pumpingWell(i);
    w.x = random.Between(0, 20000);
    w.y = random.Between(0, 16000);
    w.discharge = random.Between(100, 1000);
    w.daysBefore = random.Between(-5, 30);
    w.name = "PW-" + std::to_string(i);
  }
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 20000;
  field.aquifer.storage = 0.0005;
  return field;
}

}  // namespace kelo::bench
