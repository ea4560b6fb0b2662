// The graphics resources built into the program, registered with the
// graphics library once at start-up: the CGA, EGA-VGA and Hercules display
// drivers and the small stroked font.
#pragma once

#include <iostream>
#include <string_view>

namespace kelo {

// Registers the four resources in order. When one fails, writes an empty
// line and "<name> : <message>" (a driver) or "<name> font: <message>" (the
// font) to `out` and returns 1, the exit code the program ends with; the
// resources after it are not registered. Returns 0 when all are registered.
int RegisterGraphicsResources(std::ostream& out = std::cout);

// Tests: makes the named resource ("CGA", "EGA-VGA", "Hercules", "Small")
// incomplete, so that its registration fails; an empty name makes them all
// whole again.
void DamageGraphicsResourceForTest(std::string_view name);

}  // namespace kelo
