// A virtual console with the graphics screen opened on it, the built-in
// driver and font registered; and readers of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"
#include "platform/virtual_console.h"

namespace kelo::test {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(console);
    library.forgetRegistrations();
    ASSERT_GE(library.registerDriver(graphics::BuiltInEgaVgaDriver()), 0);
    ASSERT_GE(library.registerFont(graphics::BuiltInSmallFont()), 0);
    int driver = graphics::kDetectAdapter, mode = 0;
    ASSERT_EQ(library.open(driver, mode), graphics::GraphicsResult::Ok);
  }
  void TearDown() override { library.close(); }

  graphics::GraphicsScreen& screen() { return library.screen(); }

  platform::VirtualConsole console;
  graphics::GraphicsLibrary library;
};

using Pixel = std::pair<int, int>;  // x, y

// Every pixel whose colour number is not 0.
inline std::set<Pixel> Inked(const graphics::GraphicsScreen& s) {
  std::set<Pixel> out;
  for (int y = 0; y <= s.maxY(); ++y)
    for (int x = 0; x <= s.maxX(); ++x)
      if (s.pixel(x, y) != 0) out.insert({x, y});
  return out;
}

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << "}";
  }
};

// The smallest box holding every inked pixel.
inline Box InkBox(const graphics::GraphicsScreen& s) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (auto [x, y] : Inked(s)) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace kelo::test
