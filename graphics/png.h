// Writes the graphics screen to a PNG file, as it is shown: 640 x 480, the
// 16 colours of the PC palette, colour 0 in the background colour.
#pragma once

#include <string>

namespace kelo::graphics {

class GraphicsScreen;

// False when the file cannot be written.
bool WritePng(const GraphicsScreen& screen, const std::string& path);

}  // namespace kelo::graphics
