// The program's reset: the well field to its start-up state (the model's own
// test covers every value), and the state beside it that belongs to a project.
#include "app/reset.h"

#include <gtest/gtest.h>

#include "graph/graph_data.h"
#include "platform/virtual_console.h"
#include "screen/screen.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

class ResetTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallConsole(vc); }
  platform::VirtualConsole vc;
  Program program;
  WellField& wellField = program.wellField;
  GraphData& graphData = program.graph.data;
};

TEST_F(ResetTest, ResetClearsTheProjectHidesTheCursorAndReleasesLoadedGraphData) {
  wellField.pumpingWellCount = 3;
  wellField.pumpingWell(2).name = "PW2";
  wellField.graphFileName = "/tmp/site.dat";
  wellField.yReversed = false;
  graphData.records.assign(5, GraphRecord{1, 2});
  graphData.loaded = true;
  program.fieldExit = 3;
  SetCursorVisible(true);

  ResetWellField(program);

  EXPECT_EQ(wellField.pumpingWellCount, 0);
  EXPECT_EQ(wellField.pumpingWell(2).name, " ");
  EXPECT_EQ(wellField.graphFileName, "None");
  EXPECT_TRUE(wellField.yReversed);
  EXPECT_FALSE(vc.page().cursorVisible);
  EXPECT_EQ(program.fieldExit, 0);
  EXPECT_FALSE(graphData.loaded);
  EXPECT_TRUE(graphData.records.empty());
}

TEST_F(ResetTest, ResetLeavesGraphDataAloneWhenNoneIsLoaded) {
  // Records left behind without the loaded mark show whether the reset
  // touched the graph data.
  graphData.records.assign(3, GraphRecord{1, 2});
  graphData.loaded = false;
  ResetWellField(program);
  EXPECT_EQ(graphData.records.size(), 3u);
}

}  // namespace
}  // namespace kelo
