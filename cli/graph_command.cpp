#include <memory>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "graph/graph_file.h"
#include "graph/plot.h"
#include "graph/resources.h"
#include "graphics/graphics.h"
#include "graphics/png.h"
#include "platform/batch_io.h"
#include "screen/color_config.h"
#include "screen/screen.h"

namespace kelo::cli {

namespace {

// The refusal of a graph file, as the command line tells it.
std::string_view GraphFileProblem(GraphLoadOutcome outcome) {
  switch (outcome) {
    case GraphLoadOutcome::Loaded:
      break;
    case GraphLoadOutcome::CannotOpen:  // with its reason, as every command gives it
      break;
    case GraphLoadOutcome::ReadError:
      return "holds something that is not a number; it is no time-drawdown file";
    case GraphLoadOutcome::OutOfMemory:
      return "has too many records to plot";
    case GraphLoadOutcome::ZeroDrawdown:
      return "has no drawdown above 0; there is nothing to plot";
  }
  return "";
}

}  // namespace

int GraphCommand(const GraphOptions& options) {
  // The resources are checked as the full screen checks them at start-up;
  // the plot itself is drawn on a screen of its own.
  std::ostringstream registration;
  graphics::GraphicsLibrary library;
  if (const int failed = RegisterGraphicsResources(library, registration)) {
    std::string text = registration.str();
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) text.erase(text.begin());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    ReportError(text);
    return failed;
  }
  if (OutputIsInput(options.file, options.png)) return kExitUsage;
  GraphData data;
  std::string reason;  // of a file that cannot be opened or is too large
  const GraphLoadOutcome outcome = LoadGraphFile(options.file, data, {}, &reason);
  if (outcome != GraphLoadOutcome::Loaded) {
    ReportError(options.file, reason.empty() ? GraphFileProblem(outcome) : reason);
    return kExitFailure;
  }
  // The graph colours of kelo.sys in the current directory, as the plot of
  // a colour display takes them; the defaults without a readable file.
  const ColorScheme scheme = ReadColorScheme("kelo.sys", ColorSetKind::Color).value_or(ColorSet);
  std::string title = options.title;
  if (title.size() > static_cast<std::size_t>(kGraphTitleLength)) title.resize(kGraphTitleLength);

  auto screen = std::make_unique<graphics::GraphicsScreen>();
  PlotGraph(*screen, data, title, options.reversed, SchemeGraphColours(scheme));
  const std::string png = graphics::EncodePng(*screen);
  std::string error = "the picture could not be made";
  if (png.empty() || !platform::WriteOutput(options.png, png, error)) {
    ReportOutputError(options.png, error);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
