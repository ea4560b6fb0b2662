#include "graph/print_graph.h"

#include <cerrno>
#include <cstring>

#include "graph/plot.h"
#include "platform/keys.h"
#include "printer/printer.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

constexpr char kEsc = 27;

// The eight rows of band `band` at column x, the top row in bit 7; rows
// below the screen are no dots.
std::uint8_t BandByte(const std::uint8_t* pixels, int band, int x, int rows) {
  std::uint8_t byte = 0;
  const int top = band * 8;
  for (int r = 0; r < 8; ++r) {
    const int y = top + r;
    const std::uint8_t dot = y < rows ? (pixels[static_cast<std::size_t>(y) * graphics::GraphicsScreen::kWidth +
                                                static_cast<std::size_t>(x)] &
                                         1)
                                      : 0;
    byte = static_cast<std::uint8_t>(byte | (dot << (7 - r)));
  }
  return byte;
}

// The spool stopped taking data after the check (a full disk, say): what
// the user is told, the path cut from the left so that the reason shows.
std::string IncompleteText(const PrinterDevice& printer) {
  constexpr std::size_t kInside = 78;
  const std::string after = std::string(" failed: ") + std::strerror(printer.error()) + " - graph incomplete";
  const std::string before = "Printing to ";
  const std::size_t room = kInside > before.size() + after.size() + 10 ? kInside - before.size() - after.size() : 10;
  return before + CutFromLeft(printer.path(), room) + after;
}

}  // namespace

void AppendScreenImage(const graphics::GraphicsScreen& g, int bitImageMode, std::string& out) {
  const int maxX = g.maxX(), maxY = g.maxY();
  const int columns = maxX + 1;
  const char nLow = static_cast<char>(columns % 256), nHigh = static_cast<char>(columns / 256);
  const int bands = maxY / 8 + 1;
  out.reserve(out.size() + 5 + static_cast<std::size_t>(bands) * (static_cast<std::size_t>(columns) + 6));
  out += {kEsc, '3', 24};
  const std::uint8_t* pixels = g.pixels().data();
  for (int band = 0; band < bands; ++band) {
    if (bitImageMode == 1)
      out += {kEsc, 'L', nLow, nHigh};
    else
      out += {kEsc, '*', static_cast<char>(bitImageMode), nLow, nHigh};
    for (int x = 0; x < columns; ++x) out += static_cast<char>(BandByte(pixels, band, x, maxY + 1));
    out += '\n';
  }
  out += {kEsc, '2'};
}

bool CheckPrinter(PrinterDevice& printer) {
  // The spool file the printer was opened on at start-up.
  const std::string spool = printer.path();
  for (;;) {
    errno = 0;
    // A spool moved away or removed since the last print (or closed after a
    // failed try) is made anew on its path.
    printer.reopen();
    if (printer.isOpen() && printer.write(std::string_view("\x1b@", 2))) return true;
    const int error = errno;
    const std::uint8_t attr = Attr(SystemStatusText);
    WriteLine({1, 1}, attr, "ERROR Please Check Printer, Press Return When Finished");
    // The reason and the blanks that clear it keep to the current window
    // (the blanked screen inside its frame), its end kept when too long.
    const std::size_t width = static_cast<std::size_t>(CurrentWindow().width());
    std::string reason = spool + ": " + (error != 0 ? std::strerror(error) : "the printer does not take data");
    reason += "  (Esc cancels the print)";
    WriteLine({2, 1}, attr, CutFromLeft(reason, width));
    const Key key = ReadKey();
    WriteLine({2, 1}, attr, std::string(width, ' '));
    if (key == Key::Escape) {
      WriteLine({1, 1}, attr, std::string(width, ' '));
      return false;
    }
    WriteLine({1, 1}, attr, "                          Checking the Printer        ");
    // Try the spool anew: the user may have made its directory writable.
    printer.close();
  }
}

bool PrintGraphHeader(const GraphState& graph, PrinterDevice& printer) {
  const std::string& graphTitle = graph.title;
  std::string out;
  out += {kEsc, 'G', kEsc, 15};
  out += std::string(95, ' ') + "              KELO Ver " + graph.versionText + "\r\n";
  out += "\r\n";
  out += '\x12';
  out += {kEsc, 14};
  out += "         Time DrawDown Analysis\r\n";
  out += "                                      of\r\n";
  out += std::string(static_cast<std::size_t>(40 - static_cast<int>(graphTitle.size()) / 2), ' ') + graphTitle +
         "\r\n\r\n\r\n\r\n";
  out += "Date: " + DateText() + "\r\n";
  out += "Time: " + TimeText() + "\r\n";
  out += {kEsc, 'H', '\r', '\n'};
  return printer.write(out);
}

bool PrintScreenImage(PrinterDevice& printer, const graphics::GraphicsScreen& g, int bitImageMode) {
  std::string out;
  AppendScreenImage(g, bitImageMode, out);
  return printer.write(out);
}

bool PrintGraphStatus(PrinterDevice& printer, const std::string& graphFileName, bool yReversed) {
  std::string out;
  out += {kEsc, 'G'};
  out += "\r\n\r\n\r\n";
  out += "           Graph File : " + graphFileName + "\r\n";
  out += std::string("           Y Reversed : ") + (yReversed ? "True" : "False") + "\r\n";
  out += '\f';
  return printer.write(out);
}

void PrintGraph(GraphState& graph, graphics::GraphicsLibrary& graphics, PrinterDevice& printer, int bitImageMode,
                const std::string& graphFileName, bool yReversed) {
  if (!CheckPrinter(printer)) return;
  bool complete = PrintGraphHeader(graph, printer);
  if (PlotGraph(graph, graphics, true, yReversed) && complete)
    complete = PrintScreenImage(printer, graphics.screen(), bitImageMode);
  if (complete) complete = PrintGraphStatus(printer, graphFileName, yReversed);
  graphics.close();
  if (!complete)
    MessageBox(1, 11, 80, 13, IncompleteText(printer));
  else
    StatusNote("Graph printed to ", printer.path());
}

}  // namespace kelo
