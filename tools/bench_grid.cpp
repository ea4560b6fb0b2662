// Speed of the grid command's computation: a grid of 1000 x 1000 cells of 20
// ft and 100 pumping wells, 1E8 well evaluations, at 10 days into the run, on 1, 2, 4, 8 threads and on all
// cores, side by side. The wells are the ones of bench_kernel.cpp (the same
// generator and draws); tools/bench_grid_numpy.py computes the same grid with
// numpy and scipy.special.exp1. items_per_second is cells per second; the
// label is the sum of all cells, which the numpy script prints too.
// KernelCells and KernelRows time the kernel alone on one thread, cell by
// cell and row by row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "cli/grid.h"
#include "simulation/kernel.h"
#include "tools/bench_random.h"

namespace {

constexpr int kWells = 100;
constexpr int kSide = 1000;
constexpr double kTime = 10;

using kelo::bench::Lcg;

kelo::WellField BenchField() {
  kelo::WellField field;
  Lcg random;
  field.pumpingWellCount = kWells;
  for (int i = 1; i <= kWells; ++i) {
    auto& w = field.pumpingWell(i);
    w.x = random.Between(0, 20000);
    w.y = random.Between(0, 16000);
    w.discharge = random.Between(100, 1000);
    w.daysBefore = random.Between(-5, 30);
  }
  field.aquiferType = kelo::AquiferType::Confined;
  field.aquifer.transmissivity = 20000;
  field.aquifer.storage = 0.0005;
  return field;
}

// 20000 ft square from the origin, covering the wells.
kelo::cli::GridLayout BenchLayout() {
  kelo::cli::GridLayout layout;
  layout.columns = kSide;
  layout.rows = kSide;
  layout.xLower = 0;
  layout.yLower = 0;
  layout.cell = 20;
  return layout;
}

void Grid(benchmark::State& state) {
  const kelo::WellField field = BenchField();
  const kelo::cli::GridLayout layout = BenchLayout();
  kelo::cli::GridRequest request;
  request.time = kTime;
  request.threads = static_cast<int>(state.range(0));
  double sum = 0;
  for (auto _ : state) {
    std::string message;
    const auto values = kelo::cli::ComputeGrid(field, layout, request, message);
    sum = 0;
    for (double v : values->values) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
  char label[64];
  std::snprintf(label, sizeof label, "threads=%d sum=%.10g", kelo::cli::ThreadCount(request.threads), sum);
  state.SetLabel(label);
}

// The kernel alone on one thread over the same grid: every cell by
// TotalDrawdown against every row by RowDrawdowns.
kelo::PreparedWellField BenchPrepared() {
  const kelo::WellField field = BenchField();
  kelo::PreparedWellField prepared(field.aquifer.transmissivity, field.aquifer.storage);
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const auto& w = field.pumpingWell(i);
    prepared.AddWell(w.x, w.y, w.discharge, w.daysBefore);
  }
  return prepared;
}

void KernelCells(benchmark::State& state) {
  const kelo::PreparedWellField prepared = BenchPrepared();
  const kelo::cli::GridLayout layout = BenchLayout();
  double sum = 0;
  for (auto _ : state) {
    sum = 0;
    for (int row = 0; row < layout.rows; ++row)
      for (int column = 0; column < layout.columns; ++column)
        sum += *prepared.TotalDrawdown(layout.CentreX(column), layout.CentreY(row), kTime);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

void KernelRows(benchmark::State& state) {
  const auto path = static_cast<kelo::RowPath>(state.range(0));
  if (!kelo::RowPathSupported(path)) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  const kelo::PreparedWellField prepared = BenchPrepared();
  const kelo::cli::GridLayout layout = BenchLayout();
  std::vector<double> xs(static_cast<std::size_t>(layout.columns));
  std::vector<double> totals(xs.size());
  for (int column = 0; column < layout.columns; ++column) xs[static_cast<std::size_t>(column)] = layout.CentreX(column);
  double sum = 0;
  for (auto _ : state) {
    sum = 0;
    for (int row = 0; row < layout.rows; ++row) {
      prepared.RowDrawdownsOn(path, xs.data(), layout.columns, layout.CentreY(row), kTime, totals.data());
      for (double v : totals) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

void GridText(benchmark::State& state) {
  const kelo::cli::GridLayout layout = BenchLayout();
  std::string message;
  kelo::cli::GridRequest request;
  request.time = kTime;
  const auto values = kelo::cli::ComputeGrid(BenchField(), layout, request, message);
  for (auto _ : state) {
    std::string text = kelo::cli::FormatAsciiGrid(layout, *values, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

}  // namespace

BENCHMARK(Grid)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(KernelCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(KernelRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(GridText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_MAIN();
