// The program's graphics resources with one of them made incomplete, so that
// its registration fails: a driver loses its mode table, the font its second
// half of glyphs.
#pragma once

#include <string_view>

#include "graph/resources.h"

namespace kelo::test {

// `name` is "CGA", "EGA-VGA", "Hercules" or "Small".
inline GraphicsResources DamagedGraphicsResources(std::string_view name) {
  GraphicsResources r = BuiltInGraphicsResources();
  if (name == "CGA") r.cga.modes = {};
  if (name == "EGA-VGA") r.egaVga.modes = {};
  if (name == "Hercules") r.hercules.modes = {};
  if (name == "Small") r.small.glyphs = r.small.glyphs.first(r.small.glyphs.size() / 2);
  return r;
}

}  // namespace kelo::test
