// GDAL, which writes the GIS layers and makes the contour lines, is loaded
// only when one of those is asked for: its own dependencies (some hundred
// libraries) would otherwise cost every start of Kelo more than all else
// that it loads. Callers that need it ask early, so that a missing GDAL is
// reported before anything is computed or written.
#pragma once

#include <optional>
#include <string>

namespace kelo::maps {

// Loads GDAL unless it is loaded already. Empty when it is there; else the
// reason, as "GDAL (libgdal.so.32) could not be loaded: ...".
std::optional<std::string> GdalLoadFailure();

// For the tests only: the library loaded from the next use on instead of
// the GDAL that the program was built with; an empty name goes back to that
// one. What was loaded before stays loaded.
void UseGdalLibraryForTesting(const std::string& name);

}  // namespace kelo::maps
