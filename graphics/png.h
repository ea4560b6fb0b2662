// Writes the graphics screen to a PNG file, as it is shown: 640 x 480, the
// 16 colours of the PC palette, colour 0 in the background colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::graphics {

class GraphicsScreen;

// Writes the PNG whole through the platform's file replacement (no half-written
// picture); false when the file cannot be written.
bool WritePng(const GraphicsScreen& screen, const std::string& path);

// The same picture as the bytes of a PNG file; empty when it cannot be made.
std::string EncodePng(const GraphicsScreen& screen);

// A black-and-white picture of `width` x `height` pixels as the bytes of a
// PNG file of one bit a pixel: `ink` holds one byte a pixel, row by row, not
// 0 for black; an empty `ink` is a white picture. The pixel density
// (dots per inch across and down) is recorded in the file. Empty when the
// picture cannot be made.
std::string EncodeMonochromePng(int width, int height, const std::vector<std::uint8_t>& ink, int dotsPerInchX,
                                int dotsPerInchY);

}  // namespace kelo::graphics
