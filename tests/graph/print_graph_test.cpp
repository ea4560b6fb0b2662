#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/print_graph.h"
#include "graph/resources.h"
#include "graphics/graphics.h"
#include "platform/system.h"
#include "platform/text_reader.h"
#include "printer/printer.h"
#include "graph_screen_fixture.h"
#include "recording_console.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

using graphics::GraphicsScreen;
using Bands = std::vector<std::string>;  // the data bytes of each band

constexpr int kModes[] = {1, 2, 3, 4, 6};  // the five densities

// Splits our screen image into its bands, checking the bytes around them:
// ESC "3" 24 first, per band the command of the mode, 640 bytes and LF,
// ESC "2" last.
Bands OurBands(const std::string& image, int mode) {
  Bands bands;
  EXPECT_EQ(image.substr(0, 3), std::string("\x1b" "3\x18", 3));
  EXPECT_EQ(image.substr(image.size() - 2), "\x1b" "2");
  const std::string command = mode == 1 ? std::string("\x1bL\x80\x02", 4)
                                        : std::string("\x1b*", 2) + char(mode) + std::string("\x80\x02", 2);
  std::size_t at = 3;
  while (at < image.size() - 2) {
    EXPECT_EQ(image.substr(at, command.size()), command) << "band " << bands.size();
    at += command.size();
    bands.push_back(image.substr(at, 640));
    at += 640;
    EXPECT_EQ(image[at], '\n') << "band " << bands.size();
    ++at;
  }
  return bands;
}

// The bands netpbm's encoder makes of the screen's first bit plane. It drops
// the zero bytes at the end of a band (and so the whole of an empty band),
// which are given back here.
Bands ReferenceBands(const GraphicsScreen& g, const std::string& dir) {
  const std::string pbm = dir + "/screen.pbm";
  {
    std::ofstream out(pbm, std::ios::binary);
    out << "P4\n640 480\n";
    for (std::size_t i = 0; i < GraphicsScreen::kPlaneBytes; ++i) out.put(static_cast<char>(g.planeByte(i)));
  }
  std::string bytes;
  if (FILE* p = popen(("pbmtoepson -protocol=escp " + pbm).c_str(), "r")) {
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) bytes.append(buffer, n);
    pclose(p);
  }
  Bands bands;
  std::size_t at = 3;  // ESC "A" 8: its line spacing
  while (at < bytes.size() && bytes[at] != '\f') {
    std::string band;
    if (bytes[at] == 27) {  // ESC "*" m nLow nHigh data
      const std::size_t n = static_cast<unsigned char>(bytes[at + 3]) + 256 * static_cast<unsigned char>(bytes[at + 4]);
      band = bytes.substr(at + 5, n);
      at += 5 + n;
    }
    EXPECT_EQ(bytes[at], '\n');
    ++at;
    band.resize(640, '\0');
    bands.push_back(band);
  }
  return bands;
}

class PrintTest : public GraphScreenTest {
 protected:
  void SetUp() override {
    GraphScreenTest::SetUp();
    if (HasFatalFailure()) return;
    printerDevice.close();
  }
  void TearDown() override {
    printerDevice.close();
    GraphScreenTest::TearDown();
  }
  void LoadSmallGraph() {
    LoadGraph("small.dat", "        1.00000         0.50\r\n        2.00000         1.25\r\n"
                           "        3.00000         1.75\r\n        4.00000         2.00\r\n");
  }

  TempDir dir;
};

TEST_F(PrintTest, BandsInEveryDensityMatchAnIndependentEncoder) {
  if (std::system("command -v pbmtoepson >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm's pbmtoepson is missing";
  LoadSmallGraph();
  auto g = std::make_unique<GraphicsScreen>();
  PlotGraph(*g, graphData, "Small", true, kPrinterGraphColours);
  const Bands reference = ReferenceBands(*g, dir.path().string());
  ASSERT_EQ(reference.size(), 60u);
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    std::string image;
    AppendScreenImage(*g, mode, image);
    EXPECT_EQ(image.size(), 3 + 60 * ((mode == 1 ? 4 : 5) + 640 + 1) + 2);
    const Bands ours = OurBands(image, mode);
    ASSERT_EQ(ours.size(), 60u);
    for (std::size_t b = 0; b < ours.size(); ++b) EXPECT_EQ(ours[b], reference[b]) << "band " << b;
  }
}

TEST_F(PrintTest, PinsFollowRowsAndOnlyOddColoursPrint) {
  auto g = std::make_unique<GraphicsScreen>();
  g->setPixel(0, 0, 1);    // top row of band 0: bit 7
  g->setPixel(1, 7, 3);    // eighth row: bit 0
  g->setPixel(2, 0, 2);    // an even colour is no dot
  g->setPixel(639, 479, 15);  // the last row of the last band: bit 0
  std::string image;
  AppendScreenImage(*g, 6, image);
  const Bands bands = OurBands(image, 6);
  ASSERT_EQ(bands.size(), 60u);
  EXPECT_EQ(static_cast<unsigned char>(bands[0][0]), 128);
  EXPECT_EQ(static_cast<unsigned char>(bands[0][1]), 1);
  EXPECT_EQ(static_cast<unsigned char>(bands[0][2]), 0);
  EXPECT_EQ(static_cast<unsigned char>(bands[59][639]), 1);
}

TEST_F(PrintTest, HeaderImageAndStatusGoToTheSpoolInOrder) {
  LoadSmallGraph();
  graphTitle = std::string(60, 'T');
  graph.versionText = "3.2";
  for (bool pictures : {true, false}) {
    SCOPED_TRACE(pictures ? "a terminal with pictures" : "a terminal without pictures");
    console.setCanShowPictures(pictures);
    std::filesystem::remove(dir.path() / "kelo.prn");
    OpenPrinterDevice(printerDevice, dir.path().string());
    PrintGraph(graph, library, printerDevice, 6, "/data/run.dat", false);
    EXPECT_FALSE(library.isOpen());
    const std::string spool = dir.read("kelo.prn");
    const std::string header = std::string("\x1b@\x1bG\x1b\x0f", 6) + std::string(95, ' ') +
                               "              KELO Ver 3.2\r\n\r\n\x12\x1b\x0e         Time DrawDown Analysis\r\n"
                               "                                      of\r\n" +
                               std::string(10, ' ') + graphTitle + "\r\n\r\n\r\n\r\nDate: ";
    ASSERT_EQ(spool.substr(0, header.size()), header);
    const std::size_t time = spool.find("\r\nTime: ");
    ASSERT_NE(time, std::string::npos);
    const std::size_t image = time + 8 + 11 + 2 + 4;  // the time text, its line end, ESC "H" and a line end
    EXPECT_EQ(spool.substr(time + 8 + 11, 6), "\r\n\x1bH\r\n");
    std::string expectedImage;
    auto g = std::make_unique<GraphicsScreen>();
    PlotGraph(*g, graphData, graphTitle, false, kPrinterGraphColours);
    AppendScreenImage(*g, 6, expectedImage);
    EXPECT_EQ(spool.substr(image, expectedImage.size()), expectedImage);
    EXPECT_EQ(spool.substr(image + expectedImage.size()),
              "\x1bG\r\n\r\n\r\n           Graph File : /data/run.dat\r\n           Y Reversed : False\r\n\f");
  }
}

// Between two printed graphs the spool is moved away, then removed: each
// next graph goes to a new kelo.prn, never into the file that was open.
TEST_F(PrintTest, ASpoolMovedAwayOrRemovedIsMadeAnew) {
  LoadSmallGraph();
  OpenPrinterDevice(printerDevice, dir.path().string());
  PrintGraph(graph, library, printerDevice, 1, "x.dat", false);
  const std::string first = dir.read("kelo.prn");
  ASSERT_EQ(first.substr(0, 2), "\x1b@");
  std::filesystem::rename(dir.path() / "kelo.prn", dir.path() / "sent.prn");
  PrintGraph(graph, library, printerDevice, 1, "x.dat", false);
  EXPECT_EQ(dir.read("sent.prn"), first);
  EXPECT_EQ(dir.read("kelo.prn").size(), first.size());
  std::filesystem::remove(dir.path() / "kelo.prn");
  PrintGraph(graph, library, printerDevice, 1, "x.dat", false);
  EXPECT_EQ(dir.read("kelo.prn").size(), first.size());
  EXPECT_EQ(dir.read("sent.prn"), first);
}

TEST_F(PrintTest, AnEmptyTitleIsFortyBlanks) {
  LoadSmallGraph();
  OpenPrinterDevice(printerDevice, dir.path().string());
  PrintGraphHeader(graph, printerDevice);
  EXPECT_NE(dir.read("kelo.prn").find("of\r\n" + std::string(40, ' ') + "\r\n\r\n\r\n\r\nDate: "), std::string::npos);
}

TEST_F(PrintTest, APrinterThatTakesNothingCanBeFixedOrAbandoned) {
  // The spool's name is taken by a directory: it cannot be opened.
  std::filesystem::create_directory(dir.path() / "kelo.prn");
  OpenPrinterDevice(printerDevice, dir.path().string());  // reports nothing
  TypeKeys(console, "<Enter><Esc>");
  EXPECT_FALSE(CheckPrinter(printerDevice));
  ASSERT_EQ(console.pages.size(), 2u);
  for (const std::string& page : console.pages) {
    EXPECT_EQ(page.substr(0, 54), "ERROR Please Check Printer, Press Return When Finished");
    const std::string second = page.substr(81, 80);
    EXPECT_NE(second.find("kelo.prn"), std::string::npos) << second;
    EXPECT_NE(second.find("Is a directory"), std::string::npos) << second;
    EXPECT_NE(second.find("Esc"), std::string::npos) << second;
  }
  EXPECT_EQ(console.rowText(1), std::string(80, ' '));
  EXPECT_EQ(console.rowText(2), std::string(80, ' '));

  // Fixed between two tries: the next one opens the spool anew.
  std::filesystem::remove(dir.path() / "kelo.prn");
  EXPECT_TRUE(CheckPrinter(printerDevice));
  EXPECT_EQ(dir.read("kelo.prn"), "\x1b@");

  // Abandoned: the print sends nothing at all.
  LoadSmallGraph();
  printerDevice.close();
  std::filesystem::remove(dir.path() / "kelo.prn");
  std::filesystem::create_directory(dir.path() / "kelo.prn");
  TypeKeys(console, "<Esc>");
  PrintGraph(graph, library, printerDevice, 1, "x.dat", true);
  EXPECT_FALSE(library.isOpen());
  EXPECT_EQ(console.pendingKeys(), 0u);
}

TEST_F(PrintTest, APrintThatTheSpoolStopsTakingSaysSoAtTheEnd) {
  LoadSmallGraph();
  OpenPrinterDevice(printerDevice, dir.path().string());
  {
    // The spool takes the check and the header, then the disk is full.
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.set());
    TypeKeys(console, " ");
    PrintGraph(graph, library, printerDevice, 3, "x.dat", true);
  }
  EXPECT_FALSE(library.isOpen());
  EXPECT_EQ(console.pendingKeys(), 0u);
  ASSERT_EQ(console.pages.size(), 1u);
  const std::string row = console.pages[0].substr(11 * 81, 81);
  EXPECT_NE(row.find("kelo.prn failed: File too large - graph incomplete"), std::string::npos) << row;
  EXPECT_EQ(dir.read("kelo.prn").substr(0, 2), "\x1b@");
}

TEST_F(PrintTest, ThePrinterMessagesStayInsideTheBlankedScreen) {
  // The print asks from the blanked full screen, whose inside is 78 columns
  // wide; a long spool path makes the reason longer than that.
  const std::filesystem::path deep = dir.path() / std::string(70, 'd');
  std::filesystem::create_directories(deep / "kelo.prn");
  OpenPrinterDevice(printerDevice, deep.string());  // reports nothing
  ScopedWindow blank(FrameStyle::SingleFrame, 0, 0, "", 1, 1, 80, 25);
  const std::string frameRow2 = console.text(2, 80, 1), frameRow3 = console.text(3, 1, 1);
  TypeKeys(console, "<Enter><Esc>");
  EXPECT_FALSE(CheckPrinter(printerDevice));
  ASSERT_EQ(console.pages.size(), 2u);
  for (const std::string& page : console.pages) {
    EXPECT_EQ(page.substr(81 + 1, 54), "ERROR Please Check Printer, Press Return When Finished");
    const std::string reason = page.substr(2 * 81 + 1, 78);
    EXPECT_NE(reason.find("Esc"), std::string::npos) << reason;
    EXPECT_EQ(page.substr(2 * 81 + 79, 1), frameRow2);
    EXPECT_EQ(page.substr(3 * 81, 1), frameRow3);
  }
  EXPECT_EQ(console.text(2, 80, 1), frameRow2);
  EXPECT_EQ(console.text(3, 1, 1), frameRow3);
}

}  // namespace
}  // namespace kelo::test
