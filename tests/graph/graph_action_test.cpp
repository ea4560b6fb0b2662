/*
 * Drives GraphAction with typed keys on a recording console and checks what was on screen each
 * time a key was awaited. A sample text written before each test stands for the screen the user
 * came from, and the tests require it back, colour included, after the command. A page is one long
 * string with 81 characters to a row, so substr(n * 81, 81) is row n + 1 of the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "graph/graph_action.h"
#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/resources.h"
#include "graphics/graphics.h"
#include "platform/text_reader.h"
#include "graph_screen_fixture.h"
#include "recording_console.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

class GraphActionTest : public GraphScreenTest {
 protected:
  void SetUp() override {
    GraphScreenTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
    // about here before going on.
    if (HasFatalFailure()) return;
    WriteAt({5, 10}, 0x1e, "the text screen");
  }
  void Load() { LoadGraph("g.dat", "1 1\n2 3\n"); }
  bool TextScreenIntact() const { return console.text(5, 10, 15) == "the text screen" && console.attrAt(5, 10) == 0x1e; }

  // The context refers to the fixture's own fields: a change such as ReverseY's is read back from
  // yReversed after this temporary is gone.
  GraphContext Context() { return {graph, library, printerDevice, fileName, yReversed, fieldExit, startDirectory}; }

  std::string fileName = "g.dat";
  std::string startDirectory;
  bool yReversed = true;
};

using Kind = GraphCommand::Kind;

TEST_F(GraphActionTest, WithoutAGraphThePlotAndPrintCodesOnlySaySo) {
  const GraphCommand commands[] = {{Kind::Show}, {Kind::Print, 1}, {Kind::Print, 2},
                                   {Kind::Print, 3}, {Kind::Print, 4}, {Kind::Print, 6}};
  for (const GraphCommand& command : commands) {
    // Only labels a failure: 0 for Show, otherwise the print density.
    const int code = command.kind == Kind::Show ? 0 : command.bitImageMode;
    // Cleared for each command so that the page count below belongs to this one alone.
    console.pages.clear();
    TypeKeys(console, " ");
    GraphAction(command, Context());
    ASSERT_EQ(console.pages.size(), 1u) << code;  // one key: the message's, no title asked
    const std::string& page = console.pages[0];
    EXPECT_NE(page.substr(17 * 81, 81).find("No File Selected!  Use the files command to select a file"),
              std::string::npos)
        << code;
    EXPECT_EQ(page.find("Enter title"), std::string::npos) << code;
    EXPECT_TRUE(TextScreenIntact()) << code;
  }
}

TEST_F(GraphActionTest, ShowingTheGraphAsksTheTitleShowsThePictureAndRestoresTheScreen) {
  Load();
  // The keys up to Enter answer the title box; the x is the key that ends the picture.
  TypeKeys(console, "Pump test<Enter>x");
  GraphAction({Kind::Show}, Context());
  EXPECT_EQ(graphTitle, "Pump test");
  ASSERT_GE(console.pages.size(), 2u);
  // The title box on rows 13 to 15.
  EXPECT_EQ(console.pages[0].substr(13 * 81 + 1, 13), "Enter title: ");
  // The picture while the key is awaited, on a blanked text screen.
  EXPECT_EQ(console.pages.back().find("the text screen"), std::string::npos);
  // Entries in pictures go with those in pages: the title is still asked in text mode, and the
  // picture is up at the last wait.
  EXPECT_TRUE(console.pictures.back());
  EXPECT_FALSE(console.pictures.front());
  EXPECT_EQ(console.pendingKeys(), 0u);
  EXPECT_FALSE(library.isOpen());
  EXPECT_EQ(console.picture(), nullptr);
  EXPECT_TRUE(TextScreenIntact());

  // Esc in the title keeps the old one and still plots.
  TypeKeys(console, "<Esc>x");
  GraphAction({Kind::Show}, Context());
  EXPECT_EQ(graphTitle, "Pump test");
  EXPECT_EQ(console.pendingKeys(), 0u);
  EXPECT_TRUE(TextScreenIntact());
}

TEST_F(GraphActionTest, WithoutGraphicsHardwareTheMessageThenOneMoreKey) {
  Load();
  console.setCanShowPictures(false);
  // One key for each of the three pages: Enter leaves the title box, the blank closes the message,
  // and x ends the wait on the blanked screen.
  TypeKeys(console, "<Enter> x");
  GraphAction({Kind::Show}, Context());
  EXPECT_EQ(console.pendingKeys(), 0u);
  ASSERT_EQ(console.pages.size(), 3u);  // title, message, the blanked screen
  EXPECT_NE(console.pages[1].substr(11 * 81, 81).find("No Graphics Hardware Detected  "), std::string::npos);
  EXPECT_EQ(console.pages[2].find("No Graphics"), std::string::npos);
  EXPECT_EQ(console.pages[2].find("the text screen"), std::string::npos);
  EXPECT_FALSE(console.pictures[2]);
  EXPECT_TRUE(TextScreenIntact());
}

TEST_F(GraphActionTest, ReverseTurnsTheAxisRoundAndNothingDoesNothing) {
  Load();
  GraphAction({Kind::ReverseY}, Context());
  EXPECT_FALSE(yReversed);
  GraphAction({Kind::ReverseY}, Context());
  EXPECT_TRUE(yReversed);
  // Run twice, since a single pass could not tell a command that does nothing from one whose
  // effect shows only on repeating.
  for (int i = 0; i < 2; ++i) {
    GraphAction({Kind::Nothing}, Context());
    EXPECT_TRUE(yReversed);
    EXPECT_EQ(fileName, "g.dat");
    EXPECT_TRUE(graphData.loaded);
  }
  // No page recorded means that neither command stopped to wait for a key.
  EXPECT_TRUE(console.pages.empty());
  EXPECT_TRUE(TextScreenIntact());
}

}  // namespace
}  // namespace kelo::test
