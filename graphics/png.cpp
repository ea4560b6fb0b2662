#include "graphics/png.h"

#include <png.h>

#include <array>
#include <cstring>

#include "graphics/graphics.h"

namespace kelo::graphics {

bool WritePng(const GraphicsScreen& screen, const std::string& path) {
  // A colour-mapped image: the pixels are the colour numbers themselves.
  std::array<png_byte, 3 * GraphicsScreen::kColours> colourMap{};
  for (int c = 0; c < GraphicsScreen::kColours; ++c) {
    const std::uint32_t rgb = kPalette[static_cast<std::size_t>(c == 0 ? screen.background() : c)];
    colourMap[static_cast<std::size_t>(3 * c)] = static_cast<png_byte>(rgb >> 16);
    colourMap[static_cast<std::size_t>(3 * c + 1)] = static_cast<png_byte>(rgb >> 8);
    colourMap[static_cast<std::size_t>(3 * c + 2)] = static_cast<png_byte>(rgb);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = GraphicsScreen::kWidth;
  image.height = GraphicsScreen::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = GraphicsScreen::kColours;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, screen.pixels().data(), GraphicsScreen::kWidth,
                                          colourMap.data()) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace kelo::graphics
