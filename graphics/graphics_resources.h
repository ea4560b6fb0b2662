// The resources built into the program: the three display drivers, the small
// stroked font and the 8 x 8 bitmap font. The fonts are generated at build
// time from Debian's font data (tools/fontgen.cpp); nothing is read from a
// font file at run time.
#pragma once

#include "graphics/graphics.h"

namespace kelo::graphics {

const DisplayDriver& BuiltInCgaDriver();
const DisplayDriver& BuiltInEgaVgaDriver();
const DisplayDriver& BuiltInHerculesDriver();

// Font number 2, the Hershey simplex Roman font, codes 32 to 127.
const StrokedFont& BuiltInSmallFont();

// Font number 0, code page 437.
const BitmapFont& BuiltInBitmapFont();

}  // namespace kelo::graphics
