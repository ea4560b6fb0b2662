// GIS layers of a drawdown grid, written through GDAL and OGR: a GeoTIFF of
// the values, the contour lines (by GDAL's own contour generator), and the
// pumping wells and observation points as points. Each file is written under
// a staged name beside it and renamed into place when it is whole; GDAL's
// messages come back as the text of the failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/grid_view.h"
#include "wellfield/wellfield.h"

namespace kelo::maps {

// The file a failure is about and what went wrong.
struct LayerFailure {
  std::string file;
  std::string what;
};

enum class VectorFormat { GeoPackage, GeoJson, Shapefile };

// The format of a vector layer file by its extension (.gpkg; .geojson or
// .json; .shp), any letter case; empty for any other.
std::optional<VectorFormat> VectorFormatOf(std::string_view path);

// A coordinate system as the user names it (EPSG:2229, a PROJ string, WKT)
// in the WKT that the layers carry. Empty with a message when GDAL does not
// know it.
std::optional<std::string> CoordinateSystemWkt(const std::string& crs, std::string& message);

// The values as 32-bit floats, the dewatered cells as `kNoData`, in a tiled,
// compressed GeoTIFF; `description` names the band ("drawdown_ft").
inline constexpr double kNoData = -9999;
std::optional<LayerFailure> WriteGeoTiff(const GridView& grid, const std::string& crsWkt, std::string_view description,
                                         const std::string& path);

// The contour lines at `levels`, one feature per line with an integer ID and
// the level in the real field `levelField` ("drawdown_ft"); the dewatered
// cells are left out of the lines.
std::optional<LayerFailure> WriteContours(const GridView& grid, const std::vector<double>& levels,
                                          const std::string& crsWkt, std::string_view levelField,
                                          const std::string& path);

// The pumping wells as points (name; rate_gpm; days_prior, the days pumped
// before the run starts; days_pump, the days pumped by `time` days into
// it: names of at most 10 letters, which a Shapefile keeps whole), and the
// observation points (name) as a second layer: in the same GeoPackage, or,
// for GeoJSON and Shapefile, which hold one layer a file, in the file
// ObservationLayerPath gives.
std::optional<LayerFailure> WriteWellLayers(const WellField& field, double time, const std::string& crsWkt,
                                            const std::string& path);

// The coordinate system of the ESRI ASCII grid `gridPath` in the .prj file
// beside it (ESRI's WKT), which GIS programs read with the grid.
std::optional<LayerFailure> WriteProjectionFile(const std::string& crsWkt, const std::string& gridPath);

// Where the observation points go beside the wells' layer `path` of a format
// of one layer a file: wells.geojson gives wells_observation.geojson.
std::string ObservationLayerPath(const std::string& path);

}  // namespace kelo::maps
