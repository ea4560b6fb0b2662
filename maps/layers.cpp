#include "maps/layers.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/batch_io.h"
#include "platform/staged_file.h"
#include "platform/staged_path.h"

namespace kelo::maps {

namespace {

void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's messages while one of these is alive: the first failure is kept
// (with the staged names replaced by the target's), the rest are dropped,
// so nothing of GDAL's own form reaches standard error.
class GdalMessages {
 public:
  GdalMessages() {
    CPLErrorReset();
    CPLPushErrorHandlerEx(&GdalMessages::Handle, this);
  }
  ~GdalMessages() { CPLPopErrorHandler(); }
  GdalMessages(const GdalMessages&) = delete;
  GdalMessages& operator=(const GdalMessages&) = delete;

  bool failed() const { return failed_; }
  // The first failure's text, the staged name shown as `target`.
  std::string what(const platform::StagedPath& staged, std::string_view fallback) const {
    if (!failed_ || first_.empty()) return std::string(fallback);
    std::string text = first_;
    const std::string& from = staged.stagedName();
    for (std::size_t at = from.empty() ? std::string::npos : text.find(from); at != std::string::npos;
         at = text.find(from, at + staged.target().size())) {
      text.replace(at, from.size(), staged.target());
    }
    return text;
  }

 private:
  static void CPL_STDCALL Handle(CPLErr level, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (level < CE_Failure) return;
    if (!self->failed_) {
      std::string_view text = message != nullptr ? message : "";
      // libtiff's messages start with the name of the function that failed.
      const std::size_t colon = text.find(':');
      if (colon != std::string_view::npos && colon > 0 &&
          text.substr(0, colon).find_first_of(" /.") == std::string_view::npos) {
        text.remove_prefix(colon + 1);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      }
      self->first_ = text;
    }
    self->failed_ = true;
  }

  bool failed_ = false;
  std::string first_;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> SidecarsOf(VectorFormat format) {
  if (format == VectorFormat::Shapefile) return {".shx", ".dbf", ".prj", ".cpg", ".qix"};
  return {};
}

const char* DriverName(VectorFormat format) {
  switch (format) {
    case VectorFormat::GeoPackage:
      return "GPKG";
    case VectorFormat::GeoJson:
      return "GeoJSON";
    case VectorFormat::Shapefile:
      break;
  }
  return "ESRI Shapefile";
}

LayerFailure StageFailure(const platform::StagedPath& staged) {
  return {staged.target(), platform::ErrorText(staged.error())};
}

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// The spatial reference of a WKT, none for an empty one.
std::unique_ptr<OGRSpatialReference> ReferenceOf(const std::string& wkt) {
  if (wkt.empty()) return nullptr;
  auto srs = std::make_unique<OGRSpatialReference>();
  srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (srs->importFromWkt(wkt.c_str()) != OGRERR_NONE) return nullptr;
  return srs;
}

// A vector data set created under the staged name.
Dataset CreateVector(VectorFormat format, const platform::StagedPath& staged) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(DriverName(format));
  if (driver == nullptr) return nullptr;
  return Dataset(driver->Create(staged.stagedName().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
}

// Closes the data set (GDAL writes the rest then) and puts the files in place.
std::optional<LayerFailure> Finish(Dataset& ds, GdalMessages& messages, platform::StagedPath& staged) {
  ds.reset();
  if (messages.failed()) {
    LayerFailure failure{staged.target(), messages.what(staged, "could not be written")};
    staged.abort();
    return failure;
  }
  if (!staged.commit()) return StageFailure(staged);
  return std::nullopt;
}

std::optional<LayerFailure> Failed(GdalMessages& messages, platform::StagedPath& staged, Dataset& ds) {
  ds.reset();
  LayerFailure failure{staged.target(), messages.what(staged, "could not be written")};
  staged.abort();
  return failure;
}

OGRLayer* CreatePointLayer(GDALDataset& ds, const char* name, OGRSpatialReference* srs, VectorFormat format) {
  CPLStringList options;
  if (format == VectorFormat::Shapefile) options.SetNameValue("ENCODING", "UTF-8");
  return ds.CreateLayer(name, srs, wkbPoint, options.List());
}

bool AddField(OGRLayer& layer, const char* name, OGRFieldType type) {
  OGRFieldDefn field(name, type);
  return layer.CreateField(&field) == OGRERR_NONE;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::optional<VectorFormat> VectorFormatOf(std::string_view path) {
  const std::string ext = Lower(platform::PathExtension(path));
  if (ext == ".gpkg") return VectorFormat::GeoPackage;
  if (ext == ".geojson" || ext == ".json") return VectorFormat::GeoJson;
  if (ext == ".shp") return VectorFormat::Shapefile;
  return std::nullopt;
}

std::optional<std::string> CoordinateSystemWkt(const std::string& crs, std::string& message) {
  RegisterDrivers();
  GdalMessages messages;
  OGRSpatialReference srs;
  if (srs.SetFromUserInput(crs.c_str()) != OGRERR_NONE) {
    message = "\"" + crs + "\" is no coordinate system GDAL knows (give one such as EPSG:2229)";
    return std::nullopt;
  }
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2018", nullptr};
  if (srs.exportToWkt(&wkt, options) != OGRERR_NONE || wkt == nullptr) {
    CPLFree(wkt);
    message = "\"" + crs + "\" cannot be written as WKT";
    return std::nullopt;
  }
  std::string text(wkt);
  CPLFree(wkt);
  return text;
}

std::optional<LayerFailure> WriteGeoTiff(const GridView& grid, const std::string& crsWkt, std::string_view description,
                                         const std::string& path) {
  RegisterDrivers();
  platform::StagedPath staged;
  if (!staged.open(path)) return StageFailure(staged);
  GdalMessages messages;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  const GridGeometry& g = grid.geometry;
  CPLStringList options;
  options.SetNameValue("TILED", "YES");
  options.SetNameValue("COMPRESS", "DEFLATE");
  options.SetNameValue("PREDICTOR", "3");
  options.SetNameValue("BIGTIFF", "IF_SAFER");
  Dataset ds(driver == nullptr
                 ? nullptr
                 : driver->Create(staged.stagedName().c_str(), g.columns, g.rows, 1, GDT_Float32, options.List()));
  if (!ds) return Failed(messages, staged, ds);
  double transform[6] = {g.xLower, g.cell, 0, g.yUpper(), 0, -g.cell};
  ds->SetGeoTransform(transform);
  if (auto srs = ReferenceOf(crsWkt)) ds->SetSpatialRef(srs.get());
  GDALRasterBand* band = ds->GetRasterBand(1);
  band->SetNoDataValue(kNoData);
  band->SetDescription(std::string(description).c_str());
  std::vector<float> row(static_cast<std::size_t>(g.columns));
  for (int r = 0; r < g.rows && !messages.failed(); ++r) {
    const std::size_t first = static_cast<std::size_t>(r) * row.size();
    for (std::size_t j = 0; j < row.size(); ++j) {
      row[j] = grid.isDewatered(first + j) ? static_cast<float>(kNoData) : static_cast<float>(grid.values[first + j]);
    }
    if (band->RasterIO(GF_Write, 0, r, g.columns, 1, row.data(), g.columns, 1, GDT_Float32, 0, 0) != CE_None) break;
  }
  if (messages.failed()) return Failed(messages, staged, ds);
  return Finish(ds, messages, staged);
}

std::optional<LayerFailure> WriteContours(const GridView& grid, const std::vector<double>& levels,
                                          const std::string& crsWkt, std::string_view levelField,
                                          const std::string& path) {
  RegisterDrivers();
  const auto format = VectorFormatOf(path);
  if (!format) return LayerFailure{path, "is no .gpkg, .geojson or .shp file"};
  platform::StagedPath staged;
  if (!staged.open(path, SidecarsOf(*format))) return StageFailure(staged);
  GdalMessages messages;
  const GridGeometry& g = grid.geometry;

  // The values in memory, as the contour generator reads a raster band.
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  Dataset raster(memory == nullptr ? nullptr : memory->Create("", g.columns, g.rows, 1, GDT_Float64, nullptr));
  Dataset ds = raster ? CreateVector(*format, staged) : nullptr;
  if (!ds) return Failed(messages, staged, ds);
  double transform[6] = {g.xLower, g.cell, 0, g.yUpper(), 0, -g.cell};
  raster->SetGeoTransform(transform);
  GDALRasterBand* band = raster->GetRasterBand(1);
  std::vector<double> row(static_cast<std::size_t>(g.columns));
  for (int r = 0; r < g.rows; ++r) {
    const std::size_t first = static_cast<std::size_t>(r) * row.size();
    for (std::size_t j = 0; j < row.size(); ++j)
      row[j] = grid.isDewatered(first + j) ? kNoData : grid.values[first + j];
    if (band->RasterIO(GF_Write, 0, r, g.columns, 1, row.data(), g.columns, 1, GDT_Float64, 0, 0) != CE_None) break;
  }

  const auto srs = ReferenceOf(crsWkt);
  OGRLayer* layer = messages.failed() ? nullptr : ds->CreateLayer("contours", srs.get(), wkbLineString, nullptr);
  if (layer == nullptr || !AddField(*layer, "ID", OFTInteger) ||
      !AddField(*layer, std::string(levelField).c_str(), OFTReal)) {
    return Failed(messages, staged, ds);
  }
  if (!levels.empty()) {
    std::string fixed = "FIXED_LEVELS=";
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (i > 0) fixed += ',';
      fixed += ShortestText(levels[i]);
    }
    CPLStringList options;
    options.AddString(fixed.c_str());
    options.SetNameValue("ID_FIELD", "0");
    options.SetNameValue("ELEV_FIELD", "1");
    if (grid.dewatered != nullptr) options.SetNameValue("NODATA", ShortestText(kNoData).c_str());
    const bool transaction = ds->StartTransaction() == OGRERR_NONE;
    if (GDALContourGenerateEx(band, layer, options.List(), nullptr, nullptr) != CE_None) {
      return Failed(messages, staged, ds);
    }
    if (transaction && ds->CommitTransaction() != OGRERR_NONE) return Failed(messages, staged, ds);
  }
  raster.reset();
  return Finish(ds, messages, staged);
}

std::optional<LayerFailure> WriteProjectionFile(const std::string& crsWkt, const std::string& gridPath) {
  RegisterDrivers();
  const std::string path = gridPath.substr(0, gridPath.size() - platform::PathExtension(gridPath).size()) + ".prj";
  GdalMessages messages;
  const auto srs = ReferenceOf(crsWkt);
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT1_ESRI", nullptr};
  if (!srs || srs->exportToWkt(&wkt, options) != OGRERR_NONE || wkt == nullptr) {
    CPLFree(wkt);
    return LayerFailure{path, "the coordinate system has no form in ESRI's WKT"};
  }
  const std::string text(wkt);
  CPLFree(wkt);
  std::string error;
  if (!platform::WriteOutput(path, text, error)) return LayerFailure{path, error};
  return std::nullopt;
}

std::string ObservationLayerPath(const std::string& path) {
  const std::string_view ext = platform::PathExtension(path);
  return path.substr(0, path.size() - ext.size()) + "_observation" + std::string(ext);
}

std::optional<LayerFailure> WriteWellLayers(const WellField& field, double time, const std::string& crsWkt,
                                            const std::string& path) {
  RegisterDrivers();
  const auto format = VectorFormatOf(path);
  if (!format) return LayerFailure{path, "is no .gpkg, .geojson or .shp file"};
  const bool oneFile = *format == VectorFormat::GeoPackage;
  platform::StagedPath staged;
  platform::StagedPath stagedPoints;
  if (!staged.open(path, SidecarsOf(*format))) return StageFailure(staged);
  if (!oneFile && !stagedPoints.open(ObservationLayerPath(path), SidecarsOf(*format))) {
    return StageFailure(stagedPoints);
  }
  GdalMessages messages;
  const auto srs = ReferenceOf(crsWkt);

  Dataset ds = CreateVector(*format, staged);
  if (!ds) return Failed(messages, staged, ds);
  const bool transaction = ds->StartTransaction() == OGRERR_NONE;
  OGRLayer* wells = CreatePointLayer(*ds, "pumping_wells", srs.get(), *format);
  if (wells == nullptr || !AddField(*wells, "name", OFTString) || !AddField(*wells, "rate_gpm", OFTReal) ||
      !AddField(*wells, "days_prior", OFTReal) || !AddField(*wells, "days_pump", OFTReal)) {
    return Failed(messages, staged, ds);
  }
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    OGRFeature feature(wells->GetLayerDefn());
    feature.SetField(0, Trimmed(w.name).c_str());
    feature.SetField(1, w.discharge);
    feature.SetField(2, w.daysBefore);
    feature.SetField(3, std::max(0.0, w.daysBefore + time));
    OGRPoint point(w.x, w.y);
    feature.SetGeometry(&point);
    if (wells->CreateFeature(&feature) != OGRERR_NONE) return Failed(messages, staged, ds);
  }

  Dataset pointsDs = oneFile ? nullptr : CreateVector(*format, stagedPoints);
  GDALDataset* pointsHome = oneFile ? ds.get() : pointsDs.get();
  if (pointsHome == nullptr) return Failed(messages, stagedPoints, pointsDs);
  const bool pointsTransaction = !oneFile && pointsHome->StartTransaction() == OGRERR_NONE;
  OGRLayer* points = CreatePointLayer(*pointsHome, "observation_points", srs.get(), *format);
  platform::StagedPath& pointsStaged = oneFile ? staged : stagedPoints;
  Dataset& pointsOwner = oneFile ? ds : pointsDs;
  if (points == nullptr || !AddField(*points, "name", OFTString)) return Failed(messages, pointsStaged, pointsOwner);
  for (int i = 1; i <= field.observationPointCount; ++i) {
    const ObservationPoint& p = field.observationPoint(i);
    OGRFeature feature(points->GetLayerDefn());
    feature.SetField(0, Trimmed(p.name).c_str());
    OGRPoint point(p.x, p.y);
    feature.SetGeometry(&point);
    if (points->CreateFeature(&feature) != OGRERR_NONE) return Failed(messages, pointsStaged, pointsOwner);
  }
  if (transaction && ds->CommitTransaction() != OGRERR_NONE) return Failed(messages, staged, ds);
  if (pointsTransaction && pointsDs->CommitTransaction() != OGRERR_NONE) {
    return Failed(messages, stagedPoints, pointsDs);
  }
  if (!oneFile) {
    pointsDs.reset();
    if (messages.failed()) {
      ds.reset();
      staged.abort();
      return Failed(messages, stagedPoints, pointsDs);
    }
  }
  ds.reset();
  if (messages.failed()) {
    stagedPoints.abort();
    return Failed(messages, staged, ds);
  }
  if (!staged.commit()) return StageFailure(staged);
  if (!oneFile && !stagedPoints.commit()) return StageFailure(stagedPoints);
  return std::nullopt;
}

}  // namespace kelo::maps
