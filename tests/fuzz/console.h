// The virtual console the fuzz targets that drive the screen share (files
// named fuzz_*.cpp are targets; this is not one).
#pragma once

#include "platform/virtual_console.h"

namespace kelo::fuzz {

// A virtual console made and installed on first use, with the display set up;
// it lives until the process ends.
platform::VirtualConsole& Console();

// Reads away the keys a run left unread, so the next run starts on an empty
// script.
void DiscardKeys(platform::VirtualConsole& console);

}  // namespace kelo::fuzz
