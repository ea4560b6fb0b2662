// The graph file: whatever it holds, reading it (the reading of action 20
// once the file is picked) ends with a graph loaded or with its message and
// no records, and a loaded graph plots, whatever its ranges.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"
#include "tests/fuzz/console.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelo;
  static platform::VirtualConsole& console = []() -> platform::VirtualConsole& {
    platform::VirtualConsole& vc = fuzz::Console();
    return vc;
  }();
  static auto screen = std::make_unique<graphics::GraphicsScreen>();
  GraphData graphData;
  std::string name = fuzz::WriteScratchFile("graph.dat", data, size);
  console.key(Key::Enter);  // for a message, should one come up
  // Small limits reach the out-of-memory cases too.
  GraphFileLimits limits;
  if (size % 7 == 0) limits.records = 3;
  if (size % 11 == 0) limits.bytes = 64;
  try {
    ReadPickedGraphFile(graphData, false, name, "before.dat", limits);
  } catch (const platform::ScriptExhausted&) {
  }
  fuzz::DiscardKeys(console);
  if (!graphData.loaded) {
    if (!graphData.records.empty()) __builtin_trap();
    return 0;
  }
  if (graphData.maxDrawdown <= 0 || graphData.records.empty()) __builtin_trap();
  PlotGraph(*screen, graphData, "fuzz", size % 2 == 0, kPrinterGraphColours);
  return 0;
}
