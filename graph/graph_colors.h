// The graph colour utility: the graph entries of the colour scheme, changed
// on the graphics screen itself.
#pragma once

#include "graphics/graphics.h"
#include "screen/color_config.h"

namespace kelo {

// The graph colour screen on the library's screen, changing the edited
// scheme of `config`; "W" and
// "Q" end it as they end the text utility. True when the graphics screen
// could not be opened.
bool GraphColorUtility(ColorConfig& config, graphics::GraphicsLibrary& graphics);

}  // namespace kelo
