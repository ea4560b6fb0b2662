// The action table and the hot keys, against the code numbers the menu file
// and the hot-key box use.
#include "app/actions.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.h"

namespace kelo {
namespace {

namespace h = action_handlers;

// The expected codes are plain numbers cast to ActionCode, so giving an action another number
// fails here even if the table and the enum still agree with each other.
TEST(ActionsTest, EachCodeReachesItsHandlerByItsRoute) {
  struct Case {
    int code;
    ActionRoute route;
    ActionHandler handler;
  };
  // A null handler is not the same as a missing entry: codes 4, 10 and 11 must still be found by
  // FindAction and carry the Data route, while a code without an entry yields a null pointer.
  const Case cases[] = {
      {0, ActionRoute::Frame, h::Quit},
      {1, ActionRoute::Frame, h::OpenSubmenu},
      {2, ActionRoute::Frame, h::Back},
      {3, ActionRoute::Data, h::EditPumpingWells},
      {4, ActionRoute::Data, nullptr},
      {5, ActionRoute::Data, h::EditTimeSteps},
      {6, ActionRoute::Data, h::EditConfinedAquifer},
      {7, ActionRoute::Data, h::EditUnconfinedAquifer},
      {8, ActionRoute::Data, h::EditObservationWells},
      {9, ActionRoute::Data, h::EditGrid},
      {10, ActionRoute::Data, nullptr},
      {11, ActionRoute::Data, nullptr},
      {12, ActionRoute::Data, h::LoadProject},
      {13, ActionRoute::Data, h::SaveProject},
      {16, ActionRoute::Data, h::Run},
      {17, ActionRoute::Data, h::Run},
      {18, ActionRoute::Data, h::Run},
      {19, ActionRoute::Data, h::Run},
      {32, ActionRoute::Data, h::Run},
      {43, ActionRoute::Data, h::EnterZElevation},
      {33, ActionRoute::Data, h::ClearAllData},
      {30, ActionRoute::Frame, h::Help},
      {31, ActionRoute::Frame, h::ColorUtility},
      {40, ActionRoute::Frame, h::OperatingSystemShell},
      {41, ActionRoute::Frame, h::ToggleHotKeyBox},
      {50, ActionRoute::Frame, h::GraphColorUtility},
  };
  for (const Case& c : cases) {
    const ActionEntry* entry = FindAction(static_cast<ActionCode>(c.code));
    // ASSERT leaves the whole test on a missing entry, because the lines after it dereference the
    // pointer; the EXPECT checks let the loop go on and report further mismatches.
    ASSERT_NE(entry, nullptr) << "code " << c.code;
    EXPECT_EQ(entry->route, c.route) << "code " << c.code;
    EXPECT_EQ(entry->handler, c.handler) << "code " << c.code;
  }
  // GraphAction takes 20 to 29, 34 and 35 with the entry's command.
  using Kind = GraphCommand::Kind;
  // Only the Print rows have a mode other than 0, and the modes do not simply count up with the
  // code: 27 expects 4, but 28 expects 6.
  const struct {
    int code;
    Kind kind;
    int bitImageMode;
  } graph[] = {
      {20, Kind::ReadFile, 0}, {21, Kind::Nothing, 0}, {22, Kind::Nothing, 0},  {23, Kind::Show, 0},
      {24, Kind::Print, 1},    {25, Kind::Print, 2},   {26, Kind::Print, 3},    {27, Kind::Print, 4},
      {28, Kind::Print, 6},    {29, Kind::ReverseY, 0}, {34, Kind::Nothing, 0}, {35, Kind::Nothing, 0},
  };
  for (const auto& c : graph) {
    const ActionEntry* entry = FindAction(static_cast<ActionCode>(c.code));
    ASSERT_NE(entry, nullptr) << "code " << c.code;
    EXPECT_EQ(entry->route, ActionRoute::Graph) << "code " << c.code;
    EXPECT_EQ(entry->graph.kind, c.kind) << "code " << c.code;
    EXPECT_EQ(entry->graph.bitImageMode, c.bitImageMode) << "code " << c.code;
  }
  // The runs: what each writes, and how the screen goes on.
  const struct {
    // Codes 16 and 32 share the Screen output and differ only in pacing. The printer and file rows
    // expect Stepping, which is also the default of RunCommand.
    int code;
    RunOutput output;
    Pacing pacing;
  } runs[] = {
      {16, RunOutput::Screen, Pacing::Stepping},  {17, RunOutput::Printer, Pacing::Stepping},
      {18, RunOutput::XyzFile, Pacing::Stepping}, {19, RunOutput::TimeDrawdownFile, Pacing::Stepping},
      {32, RunOutput::Screen, Pacing::Continuous},
  };
  for (const auto& c : runs) {
    const ActionEntry* entry = FindAction(static_cast<ActionCode>(c.code));
    ASSERT_NE(entry, nullptr) << "code " << c.code;
    EXPECT_EQ(entry->run.output, c.output) << "code " << c.code;
    EXPECT_EQ(entry->run.pacing, c.pacing) << "code " << c.code;
  }
  // Numbers in the gaps between the codes above, such as 14 and 15 between 13 and 16, and some
  // past the highest, 50, must find no entry.
  for (int code : {14, 15, 36, 37, 38, 39, 42, 44, 49, 51, 100, 255}) {
    EXPECT_EQ(FindAction(static_cast<ActionCode>(code)), nullptr) << "code " << code;
  }
}

TEST(ActionsTest, HotKeysYieldTheCodesTheHotKeyBoxPromises) {
  using enum Key;
  struct Case {
    Key key;
    std::optional<int> code;  // none: F9 turns the axis round itself
  };
  const Case cases[] = {
      {F2, 13}, {F3, 12}, {F4, 40}, {F5, 33}, {F6, 41}, {F7, 20}, {F8, 23}, {F9, std::nullopt}, {F10, 0},
  };
  for (const Case& c : cases) {
    const HotKey* hot = FindHotKey(c.key);
    ASSERT_NE(hot, nullptr) << "scan code " << ScanCodeOf(c.key);
    // Whether an action is present is compared first, so the optionals are dereferenced below only
    // when both hold a value. F9 must be found as a hot key, yet with no action.
    ASSERT_EQ(hot->action.has_value(), c.code.has_value()) << "scan code " << ScanCodeOf(c.key);
    if (c.code) {
      EXPECT_EQ(CodeOf(*hot->action), *c.code) << "scan code " << ScanCodeOf(c.key);
    }
  }
  // Keys that are no hot keys give a null pointer, unlike F9, which has an entry with an empty
  // action.
  for (Key k : {F1, Home, Up, Del, CharKey('<')}) EXPECT_EQ(FindHotKey(k), nullptr) << KeyValue(k);
}

}  // namespace
}  // namespace kelo
