/*
 * Turns pictures into PNG bytes by two routes through libpng. The colour screen uses the
 * simplified png_image interface, with a colour map built from the palette. The monochrome picture
 * uses the row-by-row interface, whose errors arrive as long jumps, so the work is split:
 * EncodeMonochromePng owns the buffers, EncodeMonochrome sets the jump target and WriteMonochrome
 * makes the writing calls. Both encoders report failure as an empty string, which WritePng turns
 * into false before any file is replaced.
 */
#include "graphics/png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

#include "graphics/graphics.h"
#include "platform/replace_file.h"

namespace kelo::graphics {

namespace {

// A colour-mapped image: the pixels are the colour numbers themselves.
std::array<png_byte, 3 * GraphicsScreen::kColours> ColourMap(const GraphicsScreen& screen) {
  std::array<png_byte, 3 * GraphicsScreen::kColours> colourMap{};
  for (int c = 0; c < GraphicsScreen::kColours; ++c) {
    // Only entry 0 is redirected: with background 1, entries 0 and 1 of the map hold the same
    // colour, and the pixels need no change.
    const std::uint32_t rgb = kPalette[static_cast<std::size_t>(c == 0 ? screen.background() : c)];
    // The casts keep the low 8 bits, so 0x12AB34 is stored as 0x12, 0xAB, 0x34.
    colourMap[static_cast<std::size_t>(3 * c)] = static_cast<png_byte>(rgb >> 16);
    colourMap[static_cast<std::size_t>(3 * c + 1)] = static_cast<png_byte>(rgb >> 8);
    colourMap[static_cast<std::size_t>(3 * c + 2)] = static_cast<png_byte>(rgb);
  }
  return colourMap;
}

png_image ColourMappedImage() {
  png_image image;
  // libpng requires the opaque pointer to be null and unused fields to be zero before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = GraphicsScreen::kWidth;
  image.height = GraphicsScreen::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = GraphicsScreen::kColours;
  return image;
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed instead of null, for which libpng may install its own flush that takes the I/O pointer
// for a FILE*; here it is a std::string.
void NoFlush(png_structp) {}

}  // namespace

std::string EncodePng(const GraphicsScreen& screen) {
  const auto colourMap = ColourMap(screen);
  png_image image = ColourMappedImage();
  png_alloc_size_t size = 0;
  std::string out;
  // A first pass only measures the PNG, so that the string can be sized before the real write. The
  // row stride equals the width because a pixel is one byte.
  if (png_image_write_get_memory_size(image, size, 0, screen.pixels().data(), GraphicsScreen::kWidth,
                                      colourMap.data()) &&
      size > 0) {
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, screen.pixels().data(), GraphicsScreen::kWidth,
                                   colourMap.data())) {
      // Makes the resize below empty the string, so a failed write never returns partial bytes.
      size = 0;
    }
    out.resize(size);
  }
  png_image_free(&image);
  return out;
}

bool WritePng(const GraphicsScreen& screen, const std::string& path) {
  const std::string bytes = EncodePng(screen);
  return !bytes.empty() && platform::ReplaceFile(path, bytes);
}

namespace {

// The part of EncodeMonochromePng that libpng may leave by a long jump: it
// owns nothing that would need destroying.
void WriteMonochrome(png_structp png, png_infop info, int width, int height, const std::uint8_t* ink, int dotsPerInchX,
                     int dotsPerInchY, std::string* out, png_byte* row, std::size_t rowBytes) {
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PNG stores pixels per metre as whole numbers, rounded here to the nearest: 300 dots per inch
  // is 11811.02, stored as 11811.
  png_set_pHYs(png, info, static_cast<png_uint_32>(dotsPerInchX / 0.0254 + 0.5),
               static_cast<png_uint_32>(dotsPerInchY / 0.0254 + 0.5), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // The row buffer is reused, so it must be white again before each row; this also sets the
    // padding bits after the last pixel.
    std::fill(row, row + rowBytes, png_byte{0xFF});
    if (ink) {
      const std::uint8_t* dots = ink + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 clears 0x20 in row[1].
        if (dots[x]) row[x / 8] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
}

// Creates libpng's structures, catches its long jump and destroys them
// again; no C++ object lives in this frame.
[[gnu::noinline]] bool EncodeMonochrome(int width, int height, const std::uint8_t* ink, int dotsPerInchX,
                                        int dotsPerInchY, std::string* out, png_byte* row, std::size_t rowBytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when first called and non-zero after a libpng error. Neither png nor info is changed
  // after this point, so both still hold their values when the jump arrives.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  WriteMonochrome(png, info, width, height, ink, dotsPerInchX, dotsPerInchY, out, row, rowBytes);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodeMonochromePng(int width, int height, const std::vector<std::uint8_t>& ink, int dotsPerInchX,
                                int dotsPerInchY) {
  if (width <= 0 || height <= 0 ||
      (!ink.empty() && ink.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {
    return {};
  }
  std::string out;
  // One row of packed bits, 1 (white) where there is no ink.
  std::vector<png_byte> row(static_cast<std::size_t>((width + 7) / 8));
  // An error may leave some bytes in `out`, so a fresh empty string is returned instead.
  if (!EncodeMonochrome(width, height, ink.empty() ? nullptr : ink.data(), dotsPerInchX, dotsPerInchY, &out, row.data(),
                        row.size())) {
    return {};
  }
  return out;
}

}  // namespace kelo::graphics
