#include "graph/resources.h"

#include <string_view>

#include "graphics/graphics_resources.h"

namespace kelo {

GraphicsResources BuiltInGraphicsResources() {
  return {graphics::BuiltInCgaDriver(), graphics::BuiltInEgaVgaDriver(), graphics::BuiltInHerculesDriver(),
          graphics::BuiltInSmallFont()};
}

int RegisterGraphicsResources(const GraphicsResources& resources, std::ostream& out) {
  auto failed = [&](int result, std::string_view separator, std::string_view name) {
    if (result >= 0) return false;
    out << "\n" << name << separator << graphics::GraphicsMessage(graphics::LastGraphicsResult()) << "\n";
    out.flush();
    return true;
  };
  if (failed(graphics::RegisterDriver(resources.cga), " : ", "CGA")) return 1;
  if (failed(graphics::RegisterDriver(resources.egaVga), " : ", "EGA-VGA")) return 1;
  if (failed(graphics::RegisterDriver(resources.hercules), " : ", "Hercules")) return 1;
  if (failed(graphics::RegisterFont(resources.small), " font: ", "Small")) return 1;
  return 0;
}

}  // namespace kelo
