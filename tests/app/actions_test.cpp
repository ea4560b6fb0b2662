// The action table and the hot keys, against the code numbers the menu file
// and the hot-key box use.
#include "app/actions.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.h"

namespace kelo {
namespace {

namespace h = action_handlers;

TEST(ActionsTest, EachCodeReachesItsHandlerByItsRoute) {
  struct Case {
    int code;
    ActionRoute route;
    ActionHandler handler;
  };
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
      {43, ActionRoute::Data, h::Run},
      {33, ActionRoute::Data, h::ClearAllData},
      {30, ActionRoute::Frame, h::Help},
      {31, ActionRoute::Frame, h::ColorUtility},
      {40, ActionRoute::Frame, h::OperatingSystemShell},
      {41, ActionRoute::Frame, h::ToggleHotKeyBox},
      {50, ActionRoute::Frame, h::GraphColorUtility},
  };
  for (const Case& c : cases) {
    const ActionEntry* entry = FindAction(static_cast<ActionCode>(c.code));
    ASSERT_NE(entry, nullptr) << "code " << c.code;
    EXPECT_EQ(entry->route, c.route) << "code " << c.code;
    EXPECT_EQ(entry->handler, c.handler) << "code " << c.code;
  }
  // GraphAction takes 20 to 29, 34 and 35 with the code itself.
  for (int code : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35}) {
    const ActionEntry* entry = FindAction(static_cast<ActionCode>(code));
    ASSERT_NE(entry, nullptr) << "code " << code;
    EXPECT_EQ(entry->route, ActionRoute::Graph) << "code " << code;
  }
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
    ASSERT_EQ(hot->action.has_value(), c.code.has_value()) << "scan code " << ScanCodeOf(c.key);
    if (c.code) {
      EXPECT_EQ(CodeOf(*hot->action), *c.code) << "scan code " << ScanCodeOf(c.key);
    }
  }
  for (Key k : {F1, Home, Up, Del, CharKey('<')}) EXPECT_EQ(FindHotKey(k), nullptr) << KeyValue(k);
}

}  // namespace
}  // namespace kelo
