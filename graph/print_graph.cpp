#include "graph/print_graph.h"

#include <cerrno>
#include <cstring>

#include "graph/plot.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "printer/printer.h"
#include "screen/screen.h"

namespace kelo {

std::string printVersionText;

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

}  // namespace

int BitImageMode(ActionCode code) {
  switch (code) {
    case 24: return 1;
    case 25: return 2;
    case 26: return 3;
    case 27: return 4;
    case 28: return 6;
    default: return 0;
  }
}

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

bool CheckPrinter() {
  const std::string spool = platform::JoinPath(platform::StartDirectory(), "kelo.prn");
  for (;;) {
    errno = 0;
    if (!printerDevice.isOpen()) OpenPrinterDevice(platform::StartDirectory());
    if (printerDevice.isOpen() && printerDevice.write(std::string_view("\x1b@", 2))) return true;
    const int error = errno;
    const std::uint8_t attr = Attr(SystemStatusText);
    WriteLine(1, 1, attr, "ERROR Please Check Printer, Press Return When Finished");
    std::string reason = spool + ": " + (error != 0 ? std::strerror(error) : "the printer does not take data");
    reason += "  (Esc cancels the print)";
    if (reason.size() > 80) reason = "..." + reason.substr(reason.size() - 77);
    WriteLine(1, 2, attr, reason);
    const Key key = ReadKey();
    WriteLine(1, 2, attr, std::string(80, ' '));
    if (key == Key::Escape) {
      WriteLine(1, 1, attr, std::string(80, ' '));
      return false;
    }
    WriteLine(1, 1, attr, "                          Checking the Printer        ");
    // Try the spool anew: the user may have made its directory writable.
    printerDevice.close();
  }
}

void PrintGraphHeader() {
  std::string out;
  out += {kEsc, 'G', kEsc, 15};
  out += std::string(95, ' ') + "              KELO Ver " + printVersionText + "\r\n";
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
  printerDevice.write(out);
}

void PrintScreenImage(const graphics::GraphicsScreen& g, int bitImageMode) {
  std::string out;
  AppendScreenImage(g, bitImageMode, out);
  printerDevice.write(out);
}

void PrintGraphStatus(const std::string& graphFileName, bool yReversed) {
  std::string out;
  out += {kEsc, 'G'};
  out += "\r\n\r\n\r\n";
  out += "           Graph File : " + graphFileName + "\r\n";
  out += std::string("           Y Reversed : ") + (yReversed ? "True" : "False") + "\r\n";
  out += '\f';
  printerDevice.write(out);
}

void PrintGraph(ActionCode code, const std::string& graphFileName, bool yReversed) {
  const int mode = BitImageMode(code);
  if (!CheckPrinter()) return;
  PrintGraphHeader();
  if (PlotGraph(true, yReversed)) PrintScreenImage(graphics::Graphics(), mode);
  PrintGraphStatus(graphFileName, yReversed);
  graphics::CloseGraphics();
}

}  // namespace kelo
