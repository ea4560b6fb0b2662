/*
 * Gathers the built-in drivers and the small font into one value and hands them to a graphics
 * library one by one, stopping at the first that is refused.
 */
#include "graph/resources.h"

#include <string_view>

#include "graphics/graphics_resources.h"

namespace kelo {

GraphicsResources BuiltInGraphicsResources() {
  return {graphics::BuiltInCgaDriver(), graphics::BuiltInEgaVgaDriver(), graphics::BuiltInHerculesDriver(),
          graphics::BuiltInSmallFont()};
}

int RegisterGraphicsResources(graphics::GraphicsLibrary& library, const GraphicsResources& resources,
                              std::ostream& out) {
  auto failed = [&](int result, std::string_view separator, std::string_view name) {
    // Success is a number from 0 up, not just 0; the message text comes from lastResult(), which
    // the refused call has just set.
    if (result >= 0) return false;
    out << "\n" << name << separator << graphics::GraphicsMessage(library.lastResult()) << "\n";
    out.flush();
    return true;
  };
  if (failed(library.registerDriver(resources.cga), " : ", "CGA")) return 1;
  if (failed(library.registerDriver(resources.egaVga), " : ", "EGA-VGA")) return 1;
  if (failed(library.registerDriver(resources.hercules), " : ", "Hercules")) return 1;
  if (failed(library.registerFont(resources.small), " font: ", "Small")) return 1;
  return 0;
}

}  // namespace kelo
