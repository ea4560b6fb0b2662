// Speed of the grid command: 100 pumping wells over a 20000 ft square at 10
// days into the run, 1000 x 1000 cells (1E8 well evaluations) and the
// largest grid, 5000 x 5000. The wells are the ones of bench_kernel.cpp (the
// same generator and draws); tools/bench_grid_numpy.py computes the
// 1000 x 1000 grid with numpy and scipy.special.exp1 and prints the sum of
// all cells, which Compute's label shows too. items_per_second is cells per
// second.
//   SideBySide/N  N x N cells, in each iteration: the command's work (computed,
//                 streamed to a staged file, committed) on all cores and, for
//                 10^6 cells, on one thread; the compute phase alone (every
//                 value into memory) on all cores; a copy of the grid's own
//                 bytes to a staged file, committed. Counters: mean ms, the
//                 phases of the all-cores grid, ratios. The files are removed
//                 outside the times (the file system's work, the same for
//                 any writer).
//   KernelCells   the kernel on one thread cell by cell (TotalDrawdown)
//   KernelRows/P  row by row (RowDrawdownsOn) on path P: 0 generic, 1 AVX2, 2 AVX-512
//   GridText      the text alone, from values in memory, on one thread
// The files go to the current directory: run it on a disk. tools/bench_grid.sh
// prints the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grid.h"
#include "platform/staged_file.h"
#include "simulation/kernel.h"
#include "tools/bench_field.h"

namespace {

constexpr int kSide = 1000;
constexpr double kTime = 10;

kelo::WellField BenchField() { return kelo::bench::BenchWellField(); }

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

// A layout of side x side cells over the same 20000 ft square.
kelo::cli::GridLayout SquareLayout(int side) {
  kelo::cli::GridLayout layout = BenchLayout();
  layout.columns = side;
  layout.rows = side;
  layout.cell = 20000.0 / side;
  return layout;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The times of the grid command's work, in ms: the output staged, the
// blocks computed and written, the commit (flush, fsync, rename).
struct GridTimes {
  double open = 0, blocks = 0, commit = 0;
  double total() const { return open + blocks + commit; }
};

// The grid command's work: the grid computed and streamed to a staged file
// named `name` (none there before), committed. The file is left for the
// caller to remove outside the times: removing a written file is the file
// system's work, about 2 ms for 9 MB, and a copy pays it alike.
bool GridToFile(const kelo::cli::GridComputation& grid, int threads, const char* name, GridTimes& times) {
  const auto start = Clock::now();
  kelo::platform::StagedFile file;
  bool ok = file.open(name);
  const auto opened = Clock::now();
  ok = ok && kelo::cli::WriteAsciiGrid(grid, threads, file) == kelo::cli::GridEnd::Completed;
  const auto written = Clock::now();
  ok = ok && file.commit();
  const auto committed = Clock::now();
  times.open += Ms(start, opened);
  times.blocks += Ms(opened, written);
  times.commit += Ms(written, committed);
  return ok;
}

// A copy of bytes made beforehand to a staged file in chunks of about a
// block's text, committed as the grid is; left for the caller to remove.
bool CopyToFile(const std::string& text, const char* name) {
  constexpr std::size_t kChunk = 200000;
  kelo::platform::StagedFile file;
  bool ok = file.open(name);
  for (std::size_t at = 0; ok && at < text.size(); at += kChunk)
    ok = file.write(std::string_view(text).substr(at, kChunk));
  return ok && file.commit();
}

// Side by side in each iteration, so that the load of a shared machine
// falls on all alike: the grid streamed to a file on all cores (and, for
// the 10^6 cells, on one thread), the compute phase alone on all cores
// (every value into memory), and a copy of the grid's own bytes to a file.
// Only the work itself is timed: the files are removed, and the values
// summed for the label, outside the times. The counters are the mean times
// in ms, the all-cores grid's phases and the ratios. Argument: the side.
void SideBySide(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const kelo::WellField field = BenchField();
  const kelo::cli::GridLayout layout = SquareLayout(side);
  kelo::cli::GridRequest request;
  request.time = kTime;
  std::string message;
  const auto grid = kelo::cli::GridComputation::Prepare(field, layout, request, message);
  const std::string text = kelo::cli::FormatAsciiGrid(layout, *kelo::cli::ComputeGrid(field, layout, request, message));
  const bool oneThread = side <= kSide;
  GridTimes all, one;
  double compute = 0, copy = 0;
  double sum = 0;
  for (auto _ : state) {
    bool ok = GridToFile(*grid, 0, "bench_grid.asc", all);
    std::remove("bench_grid.asc");
    const auto start = Clock::now();
    const auto values = kelo::cli::ComputeGrid(field, layout, request, message);
    benchmark::DoNotOptimize(values->values.data());
    compute += Ms(start, Clock::now());
    sum = 0;
    for (double v : values->values) sum += v;
    const auto copyStart = Clock::now();
    ok = ok && CopyToFile(text, "bench_grid_copy.asc");
    copy += Ms(copyStart, Clock::now());
    std::remove("bench_grid_copy.asc");
    if (oneThread) {
      ok = ok && GridToFile(*grid, 1, "bench_grid.asc", one);
      std::remove("bench_grid.asc");
    }
    if (!ok) {
      state.SkipWithError("a file could not be written");
      break;
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["grid_ms"] = all.total() / n;
  state.counters["open_ms"] = all.open / n;
  state.counters["blocks_ms"] = all.blocks / n;
  state.counters["commit_ms"] = all.commit / n;
  state.counters["compute_ms"] = compute / n;
  state.counters["copy_ms"] = copy / n;
  state.counters["grid/compute"] = all.total() / compute;
  state.counters["grid/copy"] = all.total() / copy;
  if (oneThread) {
    state.counters["grid1_ms"] = one.total() / n;
    state.counters["speedup"] = one.total() / all.total();
  }
  char label[96];
  std::snprintf(label, sizeof label, "cells=%lld threads=%d bytes=%zu sum=%.10g", layout.cells(),
                kelo::cli::ThreadCount(0), text.size(), sum);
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

// The text alone, on one thread, from values in memory.
void GridText(benchmark::State& state) {
  const kelo::cli::GridLayout layout = BenchLayout();
  std::string message;
  kelo::cli::GridRequest request;
  request.time = kTime;
  const auto values = kelo::cli::ComputeGrid(BenchField(), layout, request, message);
  for (auto _ : state) {
    std::string text = kelo::cli::FormatAsciiGrid(layout, *values);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

}  // namespace

// Side by side: the streamed grid at 1 thread and on all cores against the
// compute phase alone and a copy of the same bytes, at 10^6 and 2.5 x 10^7
// cells (the largest grid), then the kernel and the text alone.
BENCHMARK(SideBySide)->Arg(kSide)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SideBySide)->Arg(5000)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KernelCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(KernelRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(GridText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
