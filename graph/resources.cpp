#include "graph/resources.h"

#include <string>

#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"

namespace kelo {

namespace {

std::string damaged;  // name of the resource made incomplete by a test

// A damaged driver has lost its mode table; a damaged font its last glyphs.
int Register(std::string_view name, const graphics::DisplayDriver& driver) {
  if (name != damaged) return graphics::RegisterDriver(driver);
  return graphics::RegisterDriver(graphics::DisplayDriver{driver.name, {}});
}

int Register(std::string_view name, const graphics::StrokedFont& font) {
  if (name != damaged) return graphics::RegisterFont(font);
  graphics::StrokedFont cut = font;
  cut.glyphs = font.glyphs.first(font.glyphs.size() / 2);
  return graphics::RegisterFont(cut);
}

}  // namespace

int RegisterGraphicsResources(std::ostream& out) {
  auto failed = [&](int result, std::string_view name, std::string_view separator) {
    if (result >= 0) return false;
    out << "\n" << name << separator << graphics::GraphicsMessage(graphics::LastGraphicsResult()) << "\n";
    out.flush();
    return true;
  };
  if (failed(Register("CGA", graphics::BuiltInCgaDriver()), "CGA", " : ")) return 1;
  if (failed(Register("EGA-VGA", graphics::BuiltInEgaVgaDriver()), "EGA-VGA", " : ")) return 1;
  if (failed(Register("Hercules", graphics::BuiltInHerculesDriver()), "Hercules", " : ")) return 1;
  if (failed(Register("Small", graphics::BuiltInSmallFont()), "Small", " font: ")) return 1;
  return 0;
}

void DamageGraphicsResourceForTest(std::string_view name) { damaged = std::string(name); }

}  // namespace kelo
