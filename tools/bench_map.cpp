// Speed of the map beside the grid command on the same grid: 1000 x 1000
// cells of 20 ft and the 100 pumping wells of bench_grid.cpp, at 10 days, on
// all cores. GridCommand is the work of `kelo grid --asc` (the values and
// their text); MapCommand that of `kelo map` (the values and the drawing,
// PNG at the default 1650 x 1275 or PDF); MapDrawing the drawing alone.
// tools/bench_map.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/grid.h"
#include "maps/map.h"
#include "platform/staged_file.h"
#include "tools/bench_field.h"

namespace {

constexpr int kSide = 1000;
constexpr double kTime = 10;

kelo::WellField BenchField() { return kelo::bench::BenchWellField(); }

// The side of the square is columns times cell, 1000 x 20 = 20000 ft, so kSide and cell must
// change together to keep the same ground. The lower left corner stays at GridLayout's defaults.
kelo::cli::GridLayout BenchLayout() {
  kelo::cli::GridLayout layout;
  layout.columns = kSide;
  layout.rows = kSide;
  layout.cell = 20;
  return layout;
}

// Counts the bytes and drops them, so no disk time enters the map's figures. write returns true
// each time, which tells the drawing that its output was taken.
class CountingSink : public kelo::platform::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    size += bytes.size();
    return true;
  }
  std::size_t size = 0;
};

// GridCommand and MapCommand both get their values here inside the timed loop, so they differ only
// in what follows: text or drawing. The vector is copied out of the result, 10^6 doubles or 8 MB,
// a cost both bear alike.
std::vector<double> Values(const kelo::WellField& field, const kelo::cli::GridLayout& layout) {
  kelo::cli::GridRequest request;
  request.time = kTime;
  std::string message;
  return kelo::cli::ComputeGrid(field, layout, request, message)->values;
}

std::size_t Draw(const kelo::WellField& field, const kelo::cli::GridLayout& layout, const std::vector<double>& values,
                 kelo::maps::MapFormat format) {
  // The view holds a bare pointer into values, so the vector must outlive the DrawMap call below.
  kelo::maps::GridView grid{
      {layout.columns, layout.rows, layout.xLower, layout.yLower, layout.cell}, values.data(), nullptr};
  kelo::maps::MapRequest request;
  request.format = format;
  // The order matters: the range gives the interval, and the two together give the levels. These
  // steps are part of the time of MapDrawing too.
  const auto range = kelo::maps::RangeOf(grid);
  request.interval = kelo::maps::RoundInterval(*range);
  std::string message;
  request.levels = *kelo::maps::ContourLevels(*range, request.interval, message);
  request.projectName = "bench";
  request.time = kTime;
  CountingSink sink;
  kelo::maps::DrawMap(field, grid, request, sink, message);
  return sink.size;
}

void GridCommand(benchmark::State& state) {
  const kelo::WellField field = BenchField();
  const kelo::cli::GridLayout layout = BenchLayout();
  for (auto _ : state) {
    kelo::cli::GridValues values{Values(field, layout)};
    std::string text = kelo::cli::FormatAsciiGrid(layout, values);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

void MapCommand(benchmark::State& state) {
  const kelo::WellField field = BenchField();
  const kelo::cli::GridLayout layout = BenchLayout();
  const auto format = static_cast<kelo::maps::MapFormat>(state.range(0));
  std::size_t bytes = 0;
  // The temporary vector lives until Draw returns, which keeps the view inside it valid.
  for (auto _ : state) bytes = Draw(field, layout, Values(field, layout), format);
  state.SetItemsProcessed(state.iterations() * layout.cells());
  state.SetLabel(std::to_string(bytes) + " bytes");
}

void MapDrawing(benchmark::State& state) {
  const kelo::WellField field = BenchField();
  const kelo::cli::GridLayout layout = BenchLayout();
  // Computed once before the loop, so the timed part starts from finished values.
  const std::vector<double> values = Values(field, layout);
  const auto format = static_cast<kelo::maps::MapFormat>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Draw(field, layout, values, format));
  state.SetItemsProcessed(state.iterations() * layout.cells());
}

// Arg takes integers, so the format travels as one and is cast back from state.range(0).
constexpr int kPng = static_cast<int>(kelo::maps::MapFormat::Png);
constexpr int kPdf = static_cast<int>(kelo::maps::MapFormat::Pdf);

}  // namespace

// Wall time, because the main thread's CPU time would leave out work done on other threads.
BENCHMARK(GridCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(MapCommand)->Arg(kPng)->Arg(kPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(MapDrawing)->Arg(kPng)->Arg(kPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
