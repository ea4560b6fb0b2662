// A test of the graph commands on the virtual console: the display set up
// with the graphics resources registered, and the graphics screen, the graph
// data and its title released after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graph/graph_data.h"
#include "graph/graph_state.h"
#include "graph/plot.h"
#include "printer/printer.h"
#include "graph/resources.h"
#include "graphics/graphics.h"
#include "platform/text_reader.h"
#include "recording_console.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo::test {

class GraphScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(console);
    SetUpDisplay();
    library.forgetRegistrations();
    ASSERT_EQ(RegisterGraphicsResources(library), 0);
  }
  void TearDown() override {
    library.close();
    ReleaseGraphData(graphData);
    graphTitle.clear();
  }
  // The graph read from a file `name` holding `text`, as the file command
  // reads it.
  void LoadGraph(const std::string& name, const std::string& text) {
    platform::TextReader file;
    file.openText(name, text);
    std::string graphName = name;
    LoadGraphData(graphData, file, graphName, graphName);
    ASSERT_TRUE(graphData.loaded);
  }

  RecordingConsole console;
  graphics::GraphicsLibrary library;
  // What the graph commands work on, under the names the program gave them.
  GraphState graph;
  GraphData& graphData = graph.data;
  std::string& graphTitle = graph.title;
  PrinterDevice printerDevice;
  std::uint8_t fieldExit = 0;
};

}  // namespace kelo::test
