/*
 * Registers the drivers and the small font through RegisterGraphicsResources, then checks the
 * return code, the text written to the stream and what the library can do afterwards. The fixture
 * installs a virtual console and drops earlier registrations before a test, and closes the library
 * after it. An intact set must return 0 in silence and let the screen open. A set with one damaged
 * resource must return 1 and leave the library with just what was registered before the damage.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "graph/resources.h"
#include "graphics/graphics.h"
#include "platform/virtual_console.h"
#include "support/damaged_resources.h"

namespace kelo::test {
namespace {

class GraphicsResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(console);
    library.forgetRegistrations();
  }
  void TearDown() override { library.close(); }
  // Members are destroyed in reverse order, so the console, declared first, outlives the library
  // that shows its picture on it.
  platform::VirtualConsole console;
  graphics::GraphicsLibrary library;
};

TEST_F(GraphicsResourcesTest, AllRegisteredTheGraphicsScreenAndSmallFontWork) {
  std::ostringstream out;
  EXPECT_EQ(RegisterGraphicsResources(library, out), 0);
  EXPECT_EQ(out.str(), "");
  int driver = graphics::kDetectAdapter, mode = 0;
  ASSERT_EQ(library.open(driver, mode), graphics::GraphicsResult::Ok);
  EXPECT_EQ(library.screen().setTextStyle(graphics::kSmallFontNumber, graphics::TextDirection::Horizontal, 4),
            graphics::GraphicsResult::Ok);
}

TEST_F(GraphicsResourcesTest, AnIncompleteResourceEndsWithItsNameAndMessage) {
  struct Case {
    const char* resource;
    const char* output;
    bool screenOpens;  // the EGA-VGA driver was registered before the failure
  };
  const Case cases[] = {
      {"CGA", "\nCGA : Display driver data incomplete\n", false},
      {"EGA-VGA", "\nEGA-VGA : Display driver data incomplete\n", false},
      {"Hercules", "\nHercules : Display driver data incomplete\n", true},
      {"Small", "\nSmall font: Font data incomplete\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    library.forgetRegistrations();
    std::ostringstream out;
    EXPECT_EQ(RegisterGraphicsResources(library, DamagedGraphicsResources(c.resource), out), 1);
    EXPECT_EQ(out.str(), c.output);
    // Registration stops at the failure.
    int driver = graphics::kDetectAdapter, mode = 0;
    EXPECT_EQ(library.open(driver, mode) == graphics::GraphicsResult::Ok, c.screenOpens);
    // The small font comes last in the registration order, so it is missing after a failure at any
    // of the four, even when the screen opens.
    EXPECT_EQ(library.screen().setTextStyle(graphics::kSmallFontNumber, graphics::TextDirection::Horizontal, 4),
              graphics::GraphicsResult::FontNotRegistered);
    library.close();
  }
}

}  // namespace
}  // namespace kelo::test
