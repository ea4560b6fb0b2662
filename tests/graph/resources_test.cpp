#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "graph/resources.h"
#include "platform/graphics.h"
#include "platform/virtual_console.h"

namespace kelo::test {
namespace {

class GraphicsResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setConsole(console);
    platform::ForgetGraphicsRegistrations();
  }
  void TearDown() override {
    DamageGraphicsResourceForTest("");
    platform::CloseGraphics();
  }
  platform::VirtualConsole console;
};

TEST_F(GraphicsResourcesTest, AllRegisteredTheGraphicsScreenAndSmallFontWork) {
  std::ostringstream out;
  EXPECT_EQ(RegisterGraphicsResources(out), 0);
  EXPECT_EQ(out.str(), "");
  int driver = platform::kDetectAdapter, mode = 0;
  ASSERT_EQ(platform::OpenGraphics(driver, mode), platform::GraphicsResult::Ok);
  EXPECT_EQ(platform::Graphics().setTextStyle(platform::kSmallFontNumber, platform::TextDirection::Horizontal, 4),
            platform::GraphicsResult::Ok);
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
    platform::ForgetGraphicsRegistrations();
    DamageGraphicsResourceForTest(c.resource);
    std::ostringstream out;
    EXPECT_EQ(RegisterGraphicsResources(out), 1);
    EXPECT_EQ(out.str(), c.output);
    // Registration stops at the failure.
    int driver = platform::kDetectAdapter, mode = 0;
    EXPECT_EQ(platform::OpenGraphics(driver, mode) == platform::GraphicsResult::Ok, c.screenOpens);
    EXPECT_EQ(platform::Graphics().setTextStyle(platform::kSmallFontNumber, platform::TextDirection::Horizontal, 4),
              platform::GraphicsResult::FontNotRegistered);
    platform::CloseGraphics();
  }
}

}  // namespace
}  // namespace kelo::test
