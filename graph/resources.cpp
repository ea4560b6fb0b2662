#include "graph/resources.h"

#include <string>

#include "platform/graphics.h"
#include "platform/graphics_resources.h"

namespace kelo {

namespace {

std::string damaged;  // name of the resource made incomplete by a test

// A damaged driver has lost its mode table; a damaged font its last glyphs.
int Register(std::string_view name, const platform::DisplayDriver& driver) {
  if (name != damaged) return platform::RegisterDriver(driver);
  return platform::RegisterDriver(platform::DisplayDriver{driver.name, {}});
}

int Register(std::string_view name, const platform::StrokedFont& font) {
  if (name != damaged) return platform::RegisterFont(font);
  platform::StrokedFont cut = font;
  cut.glyphs = font.glyphs.first(font.glyphs.size() / 2);
  return platform::RegisterFont(cut);
}

}  // namespace

int RegisterGraphicsResources(std::ostream& out) {
  auto failed = [&](int result, std::string_view name, std::string_view separator) {
    if (result >= 0) return false;
    out << "\n" << name << separator << platform::GraphicsMessage(platform::LastGraphicsResult()) << "\n";
    out.flush();
    return true;
  };
  if (failed(Register("CGA", platform::BuiltInCgaDriver()), "CGA", " : ")) return 1;
  if (failed(Register("EGA-VGA", platform::BuiltInEgaVgaDriver()), "EGA-VGA", " : ")) return 1;
  if (failed(Register("Hercules", platform::BuiltInHerculesDriver()), "Hercules", " : ")) return 1;
  if (failed(Register("Small", platform::BuiltInSmallFont()), "Small", " font: ")) return 1;
  return 0;
}

void DamageGraphicsResourceForTest(std::string_view name) { damaged = std::string(name); }

}  // namespace kelo
