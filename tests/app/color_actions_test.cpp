// The colour configuration seen from the whole program with the shipped
// menu file: the two colour actions of the Options menu and a start
// directory where kelo.sys can be neither read nor written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "graphics/graphics.h"
#include "platform/keys.h"
#include "platform/virtual_console.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::ScriptExhausted;
using platform::VirtualConsole;

class ColorActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    std::ifstream menu(std::string(KELO_DATA_SOURCE_DIR) + "/kelo.MNI", std::ios::binary);
    std::ostringstream content;
    content << menu.rdbuf();
    dir.write("kelo.MNI", content.str());
  }

  // Runs the program on the scripted keys until they run out.
  void Run() {
    EXPECT_THROW(RunKelo(program), ScriptExhausted);
    vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
  }

  // The page without the free-memory figure, which changes by itself.
  std::array<platform::Cell, platform::kScreenCells> Cells() const {
    auto cells = vc.page().cells;
    for (int column = 67; column <= 80; ++column) cells[static_cast<std::size_t>(column - 1)] = {};
    return cells;
  }

  bool Shows(int row, const std::string& text) const { return vc.rowText(row).find(text) != std::string::npos; }

  VirtualConsole vc;
  test::TempDir dir;
  Program program;
};

TEST_F(ColorActionsTest, GraphColorsWithoutPicturesReportMissingHardware) {
  // With pictures: the graph colour screen shows and Q leaves it.
  vc.key(Key::Enter).type("og");  // Options, Graph colors
  Run();
  EXPECT_EQ(vc.picture(), &program.graphics.screen());
  vc.key(Key::Enter).type("ogQ");
  Run();
  EXPECT_EQ(vc.picture(), nullptr);
  const auto afterwards = Cells();

  vc.setCanShowPictures(false);
  vc.key(Key::Enter).type("og");
  Run();
  EXPECT_TRUE(Shows(12, "No Hardware detected"));
  vc.key(Key::Enter).type("og").key(Key::Enter);
  Run();
  EXPECT_EQ(Cells(), afterwards);
  EXPECT_EQ(SchemeInUse(), ColorSet);
}

TEST_F(ColorActionsTest, ScreenColorsRebuildTheMainScreen) {
  vc.key(Key::Enter).type("os").key(Key::Left).type("W");
  Run();
  EXPECT_EQ(SchemeInUse()[TextColor], 15);
  EXPECT_EQ(vc.attrAt(19, 1), 15);  // the status panel in the new colour
  EXPECT_TRUE(Shows(19, "Main File"));
  EXPECT_EQ(dir.read("kelo.sys").substr(0, 8), "15\r\n56\r\n");
}

TEST_F(ColorActionsTest, AStartDirectoryWithoutKeloSysGoesOnWithTheDefaults) {
  // A directory in its place: kelo.sys can be neither read nor replaced
  // (as in a read-only directory, even for root).
  std::filesystem::create_directory(dir.path() / "kelo.sys");
  Run();
  EXPECT_TRUE(Shows(12, "Colors cannot be saved"));
  EXPECT_EQ(vc.text(11, 1, 1), "\xDA");
  EXPECT_EQ(vc.text(13, 80, 1), "\xD9");

  vc.key(Key::Enter);  // the notice goes, the title screen comes
  Run();
  EXPECT_TRUE(Shows(21, "<press return>"));
  EXPECT_FALSE(Shows(12, "Colors cannot be saved"));

  vc.key(Key::Enter).key(Key::Enter);
  Run();
  EXPECT_EQ(SchemeInUse(), ColorSet);
  EXPECT_TRUE(Shows(19, "Main File"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "kelo.sys"));
}

}  // namespace
}  // namespace kelo
