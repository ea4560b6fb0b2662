// The graphics resources built into the program, registered with the
// program's graphics library once at start-up: the CGA, EGA-VGA and Hercules display
// drivers and the small stroked font.
#pragma once

#include <iostream>

#include "graphics/graphics.h"

namespace kelo {

struct GraphicsResources {
  graphics::DisplayDriver cga;
  graphics::DisplayDriver egaVga;
  graphics::DisplayDriver hercules;
  graphics::StrokedFont small;
};

// The program's own resources.
GraphicsResources BuiltInGraphicsResources();

// Registers the four resources in order. When one fails, writes an empty
// line and "<name> : <message>" (a driver) or "<name> font: <message>" (the
// font) to `out` and returns 1, the exit code the program ends with; the
// resources after it are not registered. Returns 0 when all are registered.
int RegisterGraphicsResources(graphics::GraphicsLibrary& library, const GraphicsResources& resources,
                              std::ostream& out = std::cout);
inline int RegisterGraphicsResources(graphics::GraphicsLibrary& library, std::ostream& out = std::cout) {
  return RegisterGraphicsResources(library, BuiltInGraphicsResources(), out);
}

}  // namespace kelo
