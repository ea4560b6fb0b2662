// Speed of the drawdown kernel on the largest field the program takes: 100
// pumping wells, 2000 observation points (a grid of 50 x 40 cells), 100 time
// steps, that is 2E7 well evaluations per run, computed as a run computes
// them (time accumulated step by step, points in table order, wells in list
// order) and written nowhere.
//
//   KernelConfined      the prepared field, totals only (the file outputs)
//   KernelUnconfined    the same with T = K b and the water-table correction
//   KernelWellDrawdowns the prepared field, each well's drawdown (screen, report)
//   PlainLoop           WellDrawdown called for each well, for comparison
//   Floor               the same loop doing only one logarithm (u <= 1) or one
//                       exponential (1 < u <= 10) per evaluation: what the
//                       kernel cannot get below
//
// items_per_second is well evaluations per second. tools/bench_kernel_numpy.py
// computes the same field with numpy and scipy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "simulation/kernel.h"
#include "tools/bench_random.h"

namespace {

using kelo::PreparedWellField;

constexpr int kWells = 100;
constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kPoints = kColumns * kRows;
constexpr int kSteps = 100;
constexpr double kStepDays = 1.0;
constexpr std::int64_t kEvaluations = std::int64_t{kWells} * kPoints * kSteps;

// Confined: T in GPD/ft, S. Unconfined: K in GPD/sq ft, specific yield, b in ft.
constexpr double kTransmissivity = 20000;
constexpr double kStorage = 0.0005;
constexpr double kConductivity = 300;
constexpr double kSpecificYield = 0.15;
constexpr double kThickness = 150;

struct Well {
  double x, y, discharge, daysBefore;
};
struct Point {
  double x, y;
};

using kelo::bench::Lcg;  // the same draws as bench_kernel_numpy.py

struct Field {
  std::vector<Well> wells;
  std::vector<Point> points;
};

const Field& BenchField() {
  static const Field field = [] {
    Field f;
    Lcg random;
    for (int i = 0; i < kWells; ++i) {
      Well w;
      w.x = random.Between(0, 20000);
      w.y = random.Between(0, 16000);
      w.discharge = random.Between(100, 1000);
      w.daysBefore = random.Between(-5, 30);
      f.wells.push_back(w);
    }
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) f.points.push_back({200.0 + 400 * column, 200.0 + 400 * row});
    return f;
  }();
  return field;
}

PreparedWellField Prepare(double transmissivity, double storage) {
  PreparedWellField prepared(transmissivity, storage);
  for (const auto& w : BenchField().wells) prepared.AddWell(w.x, w.y, w.discharge, w.daysBefore);
  return prepared;
}

void Finish(benchmark::State& state, double sum) {
  state.SetItemsProcessed(state.iterations() * kEvaluations);
  char label[64];
  std::snprintf(label, sizeof label, "sum=%.10g", sum);
  state.SetLabel(label);
}

// Steps through a run as the program does (time accumulated by repeated
// addition), asks `totalAt` for the drawdown at every point at every step and
// reports the sum of them all.
template <typename TotalAt>
void RunOverField(benchmark::State& state, TotalAt totalAt) {
  const auto& points = BenchField().points;
  double sum = 0;
  for (auto _ : state) {
    sum = 0;
    double t = 0;
    for (int step = 0; step < kSteps; ++step) {
      t += kStepDays;
      for (const Point& p : points) {
        double total = totalAt(p, t);
        benchmark::DoNotOptimize(total);
        sum += total;
      }
    }
  }
  Finish(state, sum);
}

void KernelConfined(benchmark::State& state) {
  const PreparedWellField prepared = Prepare(kTransmissivity, kStorage);
  RunOverField(state, [&](const Point& p, double t) { return *prepared.TotalDrawdown(p.x, p.y, t); });
}

void KernelUnconfined(benchmark::State& state) {
  const PreparedWellField prepared = Prepare(kConductivity * kThickness, kSpecificYield);
  RunOverField(state, [&](const Point& p, double t) {
    return kelo::WaterTableDrawdown(*prepared.TotalDrawdown(p.x, p.y, t), kThickness).drawdown;
  });
}

void KernelWellDrawdowns(benchmark::State& state) {
  const PreparedWellField prepared = Prepare(kTransmissivity, kStorage);
  double contributions[PreparedWellField::kCapacity];
  RunOverField(state, [&](const Point& p, double t) {
    prepared.WellDrawdowns(p.x, p.y, t, contributions);
    benchmark::DoNotOptimize(contributions);
    double total = 0;
    for (int i = 0; i < kWells; ++i) total += contributions[i];
    return total;
  });
}

void PlainLoop(benchmark::State& state) {
  const auto& wells = BenchField().wells;
  RunOverField(state, [&](const Point& p, double t) {
    double total = 0;
    for (const auto& w : wells)
      total += *kelo::WellDrawdown(w.x, w.y, p.x, p.y, kTransmissivity, w.daysBefore, t, w.discharge, kStorage);
    return total;
  });
}

// The same field with only one logarithm or one exponential an evaluation.
void Floor(benchmark::State& state) {
  const auto& field = BenchField();
  double x[kWells], y[kWells], daysBefore[kWells], factor[kWells];
  for (int i = 0; i < kWells; ++i) {
    x[i] = field.wells[i].x;
    y[i] = field.wells[i].y;
    daysBefore[i] = field.wells[i].daysBefore;
    factor[i] = kelo::kDrawdownFactor * field.wells[i].discharge / kTransmissivity;
  }
  const double uFactor = kelo::kTimeFactor * kStorage / kTransmissivity;
  double u[kWells];
  RunOverField(state, [&](const Point& p, double t) {
    // Laid out as the kernel is: u of every well, then the calls.
    for (int i = 0; i < kWells; ++i) {
      double elapsed = daysBefore[i] + t;
      double dx = x[i] - p.x, dy = y[i] - p.y;
      double ui = (dx * dx + dy * dy) * uFactor / (elapsed > 0 ? elapsed : 1.0);
      u[i] = elapsed > 0 ? ui : 20.0;
    }
    double total = 0;
    for (int i = 0; i < kWells; ++i) {
      double ui = u[i];
      if (ui > 10) continue;
      total += factor[i] * (ui > 1 ? std::exp(-ui) : -std::log(ui));
    }
    return total;
  });
}

BENCHMARK(KernelConfined)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelUnconfined)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelWellDrawdowns)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
