// Speed of the graph commands on a graph file of a million records, read,
// plotted and printed as the commands do it, off screen.
//
//   ReadGraphFile/N       reading N records of the form a run writes
//   PlotGraph/N           the plot of N records of a pumping test (a smooth
//                         curve: most lines are a pixel or two long)
//   PlotNoisyGraph/N      the same with drawdowns that jump between a few
//                         values, so that each line crosses the plot area
//   PlotRandomGraph/N     drawdowns at random: long lines that seldom repeat
//   PlotDemo              the plot of the shipped demo's 10 records: the
//                         frame, grid and numbers alone, for comparison
//   PrintScreenImage/M    the bit-image bands of a plotted screen in mode M
//                         (6, the densest setting's bands, and 1)
//   ShowDemo/P            the demo's plot made into what the terminal gets
//                         on 80 x 25 cells of 8 x 20 pixels, for picture
//                         mode P (0 symbols, 1 sixels, 2 kitty); the bytes
//                         per second are those of the image
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/print_graph.h"
#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"
#include "platform/picture.h"
#include "platform/text_reader.h"
#include "text/format.h"

namespace {

using namespace kelo;

// A graph file as a run writes it: time with 5 decimals in 15 characters, a
// blank, drawdown with 2 decimals in 12 characters.
enum class Curve { Smooth, Noisy, Random };

std::string FileText(long records, Curve curve) {
  std::string out;
  out.reserve(static_cast<std::size_t>(records) * 30);
  char line[64];
  unsigned state = 12345;
  for (long i = 1; i <= records; ++i) {
    const double t = i * 0.001;
    state = state * 1103515245u + 12345u;
    const double d = curve == Curve::Smooth  ? 12.0 * std::log1p(t * 50)
                     : curve == Curve::Noisy ? (i % 2 == 0 ? 5.0 : 40.0) + (i % 7)
                                             : (state >> 8) % 5000 / 100.0;
    std::snprintf(line, sizeof line, "%15.5f %12.2f\r\n", t, d);
    out += line;
  }
  return out;
}

GraphData Load(const std::string& text) {
  platform::TextReader file;
  file.openText("bench.dat", text);
  GraphData data;
  if (ReadGraphRecords(file, data) != GraphLoadOutcome::Loaded) std::abort();
  return data;
}

void ReadGraphFile(benchmark::State& state) {
  const std::string text = FileText(state.range(0), Curve::Smooth);
  for (auto _ : state) {
    GraphData data = Load(text);
    benchmark::DoNotOptimize(data.records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Plot(benchmark::State& state, const GraphData& data) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  for (auto _ : state) {
    PlotGraph(*screen, data, "Benchmark", true, GraphColours{1, 14, 15, 7, 12});
    benchmark::DoNotOptimize(screen->pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(data.records.size()));
}

void PlotGraph(benchmark::State& state) { Plot(state, Load(FileText(state.range(0), Curve::Smooth))); }
void PlotNoisyGraph(benchmark::State& state) { Plot(state, Load(FileText(state.range(0), Curve::Noisy))); }
void PlotRandomGraph(benchmark::State& state) { Plot(state, Load(FileText(state.range(0), Curve::Random))); }
void PlotDemo(benchmark::State& state) { Plot(state, Load(FileText(10, Curve::Smooth))); }

void PrintScreenImage(benchmark::State& state) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  kelo::PlotGraph(*screen, Load(FileText(1000000, Curve::Smooth)), "Benchmark", true, kPrinterGraphColours);
  std::string out;
  for (auto _ : state) {
    out.clear();
    AppendScreenImage(*screen, static_cast<int>(state.range(0)), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(out.size()));
}

void ShowDemo(benchmark::State& state) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  kelo::PlotGraph(*screen, Load(FileText(10, Curve::Smooth)), "Benchmark", true, GraphColours{15, 8, 1, 4, 9});
  constexpr platform::PictureMode kModes[] = {platform::PictureMode::Symbols, platform::PictureMode::Sixels,
                                              platform::PictureMode::Kitty};
  platform::PictureRenderer renderer(kModes[state.range(0)]);
  for (auto _ : state) {
    renderer.render(*screen);
    benchmark::DoNotOptimize(renderer.imageBytes().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(renderer.imageBytes().size()));
}

BENCHMARK(ReadGraphFile)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotGraph)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotNoisyGraph)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotRandomGraph)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintScreenImage)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowDemo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
