// The graph-file reader on arbitrary bytes, and the plot of whatever it
// loads (ranges from any numbers the reader accepts).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"
#include "platform/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelo;
  static const bool registered = graphics::RegisterFont(graphics::BuiltInSmallFont()) >= 0;
  static auto screen = std::make_unique<graphics::GraphicsScreen>();
  if (!registered) return 0;
  platform::TextReader file;
  file.openText("fuzz.dat", std::string(reinterpret_cast<const char*>(data), size));
  GraphData graph;
  // A small record limit reaches the out-of-memory path too.
  const GraphLoadOutcome outcome = ReadGraphRecords(file, graph, size % 7 == 0 ? 3 : kMaxGraphRecords);
  if (outcome != GraphLoadOutcome::Loaded) {
    if (graph.loaded || !graph.records.empty()) __builtin_trap();
    return 0;
  }
  if (graph.maxDrawdown <= 0 || graph.records.empty()) __builtin_trap();
  PlotGraph(*screen, graph, "fuzz", size % 2 == 0, kPrinterGraphColours);
  return 0;
}
