// The five print commands of the Graph menu, from the code through the
// action table to the bytes the printer gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "graph/graph_screen_fixture.h"
#include "graph/resources.h"
#include "platform/system.h"
#include "printer/printer.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo::test {
namespace {

TEST_F(GraphScreenTest, EachPrintCodePrintsInTheBitImageModeOfItsDensity) {
  // The band command each code sends, as the printer reads it: ESC "L"
  // (double density), then ESC "*" 2, 3, 4 and 6.
  const struct {
    int code;
    std::string command;
  } cases[] = {
      {24, std::string("\x1bL\x80\x02", 4)},      {25, std::string("\x1b*\x02\x80\x02", 5)},
      {26, std::string("\x1b*\x03\x80\x02", 5)}, {27, std::string("\x1b*\x04\x80\x02", 5)},
      {28, std::string("\x1b*\x06\x80\x02", 5)},
  };
  TempDir dir;
  Program program;
  LoadGraph("small.dat", "1 0.5\n2 1.25\n3 1.75\n4 2\n");
  program.graph.data = graphData;
  ASSERT_EQ(RegisterGraphicsResources(program.graphics), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    program.printer.close();
    std::filesystem::remove(dir.path() / "kelo.prn");
    OpenPrinterDevice(program.printer, dir.path().string());
    TypeKeys(console, "<Enter>");  // the title
    DispatchAction(static_cast<ActionCode>(c.code), program);
    EXPECT_EQ(console.pendingKeys(), 0u);
    const std::string spool = dir.read("kelo.prn");
    // The image starts with the line spacing of 8 dots, then its 60 bands.
    const std::size_t image = spool.find(std::string("\x1b" "3\x18", 3));
    ASSERT_NE(image, std::string::npos);
    std::size_t bands = 0;
    for (std::size_t at = image + 3; spool.compare(at, c.command.size(), c.command) == 0;
         at += c.command.size() + 640 + 1) {
      ++bands;
    }
    EXPECT_EQ(bands, 60u);
  }
  program.printer.close();
}

}  // namespace
}  // namespace kelo::test
