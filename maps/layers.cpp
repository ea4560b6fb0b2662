/*
 * Writes the grid, its contour lines and the wells as GIS files through GDAL's function table. The
 * data set writers share one path: get the table, open a staged path, collect GDAL's messages,
 * write under the staged name, close the data set, and only then commit the files to their target.
 * Closing must come before the commit because GDAL may write data, and fail, as late as that.
 * Failures come back as a LayerFailure naming the target. GDAL's handles sit in small owners that
 * free them through the same table on each way out.
 */
#include "maps/layers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "maps/gdal.h"
#include "maps/gdal_api.h"
#include "platform/batch_io.h"
#include "platform/staged_file.h"
#include "platform/staged_path.h"

namespace kelo::maps {

namespace {

// GDAL's functions with its drivers registered; nullptr, with `error` set,
// when GDAL could not be loaded.
const GdalApi* Drivers(std::string& error) {
  const GdalApi* gdal = Gdal(error);
  if (gdal != nullptr) {
    static std::once_flag once;
    // Callers that arrive together wait here until registration has finished, so none looks up a
    // driver in a half-filled list.
    std::call_once(once, [gdal] { gdal->GDALAllRegister(); });
  }
  return gdal;
}

// GDAL's messages while one of these is alive: the first failure is kept
// (with the staged names replaced by the target's), the rest are dropped,
// so nothing of GDAL's own form reaches standard error.
class GdalMessages {
 public:
  explicit GdalMessages(const GdalApi& gdal) : gdal_(gdal) {
    // Clears an error left by earlier calls. The handler is given this object's address, which is
    // why the class cannot be copied.
    gdal_.CPLErrorReset();
    gdal_.CPLPushErrorHandlerEx(&GdalMessages::Handle, this);
  }
  // Handlers form a stack for each thread, so an object must end on the thread that made it, in
  // reverse order of creation.
  ~GdalMessages() { gdal_.CPLPopErrorHandler(); }
  GdalMessages(const GdalMessages&) = delete;
  GdalMessages& operator=(const GdalMessages&) = delete;

  bool failed() const { return failed_; }
  // The first failure's text, the staged name shown as `target`.
  std::string what(const platform::StagedPath& staged, std::string_view fallback) const {
    if (!failed_ || first_.empty()) return std::string(fallback);
    std::string text = first_;
    const std::string& from = staged.stagedName();
    // The search resumes behind the inserted target, so a target that contains the staged name
    // cannot be replaced over and over. An empty staged name is skipped because it would match
    // everywhere.
    for (std::size_t at = from.empty() ? std::string::npos : text.find(from); at != std::string::npos;
         at = text.find(from, at + staged.target().size())) {
      text.replace(at, from.size(), staged.target());
    }
    return text;
  }

 private:
  static void CPL_STDCALL Handle(CPLErr level, CPLErrorNum, const char* message) {
    // The loaded GDAL is the one calling: its handlers are per thread, and
    // this one was pushed by the thread's GdalMessages.
    std::string unused;
    auto* self = static_cast<GdalMessages*>(Gdal(unused)->CPLGetErrorHandlerUserData());
    // Warnings and debug messages end here and do not make failed() true.
    if (level < CE_Failure) return;
    if (!self->failed_) {
      std::string_view text = message != nullptr ? message : "";
      // libtiff's messages start with the name of the function that failed.
      const std::size_t colon = text.find(':');
      // Only a prefix without space, slash or dot counts as a function name: "TIFFOpen: Disk full"
      // becomes "Disk full", while "/maps/a.tif: Disk full" keeps its path.
      if (colon != std::string_view::npos && colon > 0 &&
          text.substr(0, colon).find_first_of(" /.") == std::string_view::npos) {
        text.remove_prefix(colon + 1);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      }
      self->first_ = text;
    }
    // Set even when the message has no text; what() then gives the fallback.
    self->failed_ = true;
  }

  const GdalApi& gdal_;
  bool failed_ = false;
  std::string first_;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char may have for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> SidecarsOf(VectorFormat format) {
  // A shapefile is a set of files with one base name, so its companions have to be staged together
  // with the .shp.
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

// A data set, closed (GDAL writes the rest then) with the object.
struct DatasetCloser {
  using pointer = GDALDatasetH;
  const GdalApi* gdal = nullptr;
  void operator()(GDALDatasetH ds) const { gdal->GDALClose(ds); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// A null handle may be wrapped as well: unique_ptr does not call its deleter for null, and callers
// test the result for failure.
Dataset Own(const GdalApi& gdal, GDALDatasetH ds) { return Dataset(ds, DatasetCloser{&gdal}); }

// A spatial reference; the data sets and layers that took it hold their own
// reference.
struct ReferenceRelease {
  using pointer = OGRSpatialReferenceH;
  const GdalApi* gdal = nullptr;
  void operator()(OGRSpatialReferenceH srs) const { gdal->OSRRelease(srs); }
};
using SpatialReference = std::unique_ptr<void, ReferenceRelease>;

// A list of "NAME=VALUE" options as GDAL takes them.
class Options {
 public:
  explicit Options(const GdalApi& gdal) : gdal_(gdal) {}
  ~Options() { gdal_.CSLDestroy(list_); }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;

  // GDAL may move the list when it grows, so the returned pointer must replace the old one.
  void set(const char* name, const char* value) { list_ = gdal_.CSLSetNameValue(list_, name, value); }
  void add(const char* text) { list_ = gdal_.CSLAddString(list_, text); }
  char** list() const { return list_; }

 private:
  const GdalApi& gdal_;
  char** list_ = nullptr;
};

// A text GDAL allocated, freed with the object.
class GdalText {
 public:
  explicit GdalText(const GdalApi& gdal) : gdal_(gdal) {}
  ~GdalText() { gdal_.VSIFree(text_); }
  GdalText(const GdalText&) = delete;
  GdalText& operator=(const GdalText&) = delete;
  // For one call per object: GDAL overwrites the pointer, and a text already held would be lost.
  char** out() { return &text_; }
  const char* get() const { return text_; }

 private:
  const GdalApi& gdal_;
  char* text_ = nullptr;
};

// The spatial reference of a WKT, none for an empty one.
SpatialReference ReferenceOf(const GdalApi& gdal, const std::string& wkt) {
  // Null stands for both an empty WKT and one that GDAL rejects. WriteGeoTiff then sets no
  // reference, while WriteProjectionFile reports a failure.
  SpatialReference none(nullptr, ReferenceRelease{&gdal});
  if (wkt.empty()) return none;
  SpatialReference srs(gdal.OSRNewSpatialReference(nullptr), ReferenceRelease{&gdal});
  if (!srs) return none;
  // Keeps x (easting or longitude) first, as the points and transforms here give it. Without this,
  // systems such as EPSG:4326 expect latitude first and the axes would be swapped.
  gdal.OSRSetAxisMappingStrategy(srs.get(), OAMS_TRADITIONAL_GIS_ORDER);
  // The import takes a non-const pointer and moves it forward, so it works on a copy and on a
  // separate cursor.
  std::string text = wkt;
  char* cursor = text.data();
  if (gdal.OSRImportFromWkt(srs.get(), &cursor) != OGRERR_NONE) return none;
  return srs;
}

// A vector data set created under the staged name.
Dataset CreateVector(const GdalApi& gdal, VectorFormat format, const platform::StagedPath& staged) {
  GDALDriverH driver = gdal.GDALGetDriverByName(DriverName(format));
  if (driver == nullptr) return Own(gdal, nullptr);
  // No raster size, no bands and an unknown pixel type are how GDAL is asked for a data set that
  // holds only vector layers.
  return Own(gdal, gdal.GDALCreate(driver, staged.stagedName().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
}

// Closes the data set (GDAL writes the rest then) and puts the files in place.
std::optional<LayerFailure> Finish(Dataset& ds, GdalMessages& messages, platform::StagedPath& staged) {
  // Must precede the test below, since the last writes may fail only during the close.
  ds.reset();
  if (messages.failed()) {
    // The text is made before abort(), while `staged` still describes the name to be replaced in
    // it.
    LayerFailure failure{staged.target(), messages.what(staged, "could not be written")};
    staged.abort();
    return failure;
  }
  if (!staged.commit()) return StageFailure(staged);
  return std::nullopt;
}

// Ends a write already known to have failed, so unlike Finish it reports a failure even if GDAL
// gave no message. The data set is closed first, so that GDAL has let go of the files when they
// are given up.
std::optional<LayerFailure> Failed(GdalMessages& messages, platform::StagedPath& staged, Dataset& ds) {
  ds.reset();
  LayerFailure failure{staged.target(), messages.what(staged, "could not be written")};
  staged.abort();
  return failure;
}

OGRLayerH CreatePointLayer(const GdalApi& gdal, GDALDatasetH ds, const char* name, OGRSpatialReferenceH srs,
                           VectorFormat format) {
  Options options(gdal);
  // Stores names outside ASCII as UTF-8 in the .dbf; the option belongs to the shapefile driver,
  // so other formats do not get it.
  if (format == VectorFormat::Shapefile) options.set("ENCODING", "UTF-8");
  return gdal.GDALDatasetCreateLayer(ds, name, srs, wkbPoint, options.list());
}

bool AddField(const GdalApi& gdal, OGRLayerH layer, const char* name, OGRFieldType type) {
  OGRFieldDefnH field = gdal.OGR_Fld_Create(name, type);
  // TRUE lets the driver adapt the field to its format, such as by shortening a name. The layer
  // copies the definition, so ours is destroyed whether or not it was added.
  const bool added = gdal.OGR_L_CreateField(layer, field, TRUE) == OGRERR_NONE;
  gdal.OGR_Fld_Destroy(field);
  return added;
}

// A feature of `layer` at (x, y) with the name in its first field; the
// values go into the fields after it. False when the layer refused it.
bool AddPoint(const GdalApi& gdal, OGRLayerH layer, double x, double y, const char* name,
              std::initializer_list<double> values) {
  // Field numbers follow the order of the AddField calls on the layer, so callers must pass
  // `values` in that order. For a pumping well, 0 is name, 1 rate_gpm, 2 days_prior and 3
  // days_pump.
  OGRFeatureH feature = gdal.OGR_F_Create(gdal.OGR_L_GetLayerDefn(layer));
  gdal.OGR_F_SetFieldString(feature, 0, name);
  int field = 1;
  for (const double v : values) gdal.OGR_F_SetFieldDouble(feature, field++, v);
  OGRGeometryH point = gdal.OGR_G_CreateGeometry(wkbPoint);
  gdal.OGR_G_SetPoint_2D(point, 0, x, y);
  gdal.OGR_F_SetGeometryDirectly(feature, point);  // the feature owns it now
  const bool added = gdal.OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
  // The layer has stored its own copy, so the feature is destroyed on success and on refusal, and
  // the point goes with it.
  gdal.OGR_F_Destroy(feature);
  return added;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::optional<VectorFormat> VectorFormatOf(std::string_view path) {
  // Lower case makes ".SHP" and ".shp" the same format.
  const std::string ext = Lower(platform::PathExtension(path));
  if (ext == ".gpkg") return VectorFormat::GeoPackage;
  if (ext == ".geojson" || ext == ".json") return VectorFormat::GeoJson;
  if (ext == ".shp") return VectorFormat::Shapefile;
  return std::nullopt;
}

std::optional<std::string> CoordinateSystemWkt(const std::string& crs, std::string& message) {
  const GdalApi* gdal = Drivers(message);
  if (gdal == nullptr) return std::nullopt;
  // Keeps GDAL's own text off standard error; the messages returned below are worded here instead.
  GdalMessages messages(*gdal);
  SpatialReference srs(gdal->OSRNewSpatialReference(nullptr), ReferenceRelease{gdal});
  if (!srs || gdal->OSRSetFromUserInput(srs.get(), crs.c_str()) != OGRERR_NONE) {
    message = "\"" + crs + "\" is no coordinate system GDAL knows (give one such as EPSG:2229)";
    return std::nullopt;
  }
  GdalText wkt(*gdal);
  const char* const options[] = {"FORMAT=WKT2_2018", nullptr};
  if (gdal->OSRExportToWktEx(srs.get(), wkt.out(), options) != OGRERR_NONE || wkt.get() == nullptr) {
    message = "\"" + crs + "\" cannot be written as WKT";
    return std::nullopt;
  }
  // Copied into a string because `wkt` frees GDAL's text on return.
  return std::string(wkt.get());
}

std::optional<LayerFailure> WriteGeoTiff(const GridView& grid, const std::string& crsWkt, std::string_view description,
                                         const std::string& path) {
  std::string unavailable;
  const GdalApi* gdal = Drivers(unavailable);
  if (gdal == nullptr) return LayerFailure{path, unavailable};
  platform::StagedPath staged;
  if (!staged.open(path)) return StageFailure(staged);
  // Declared after `staged` and before the data set: locals are destroyed in reverse, so on any
  // return the data set closes while its messages are still caught.
  GdalMessages messages(*gdal);
  GDALDriverH driver = gdal->GDALGetDriverByName("GTiff");
  const GridGeometry& g = grid.geometry;
  Options options(*gdal);
  options.set("TILED", "YES");
  options.set("COMPRESS", "DEFLATE");
  // Predictor 3 is TIFF's floating-point predictor, so it depends on the band staying GDT_Float32.
  options.set("PREDICTOR", "3");
  // Lets GDAL choose BigTIFF when the file might outgrow the 4 GB limit of classic TIFF.
  options.set("BIGTIFF", "IF_SAFER");
  Dataset ds = Own(*gdal, driver == nullptr ? nullptr
                                            : gdal->GDALCreate(driver, staged.stagedName().c_str(), g.columns, g.rows,
                                                               1, GDT_Float32, options.list()));
  if (!ds) return Failed(messages, staged, ds);
  // The origin is the outer top left corner, not a cell centre, and the row step is negative
  // because row 0 is northernmost. With yLower 0, 20 rows and cell 10, the origin is at y = 200
  // and row 1 starts at 190.
  double transform[6] = {g.xLower, g.cell, 0, g.yUpper(), 0, -g.cell};
  gdal->GDALSetGeoTransform(ds.get(), transform);
  if (const auto srs = ReferenceOf(*gdal, crsWkt)) gdal->GDALSetSpatialRef(ds.get(), srs.get());
  GDALRasterBandH band = gdal->GDALGetRasterBand(ds.get(), 1);
  gdal->GDALSetRasterNoDataValue(band, kNoData);
  gdal->GDALSetDescription(band, std::string(description).c_str());
  std::vector<float> row(static_cast<std::size_t>(g.columns));
  for (int r = 0; r < g.rows && !messages.failed(); ++r) {
    const std::size_t first = static_cast<std::size_t>(r) * row.size();
    for (std::size_t j = 0; j < row.size(); ++j) {
      // Dewatered cells get the value declared as no data above, narrowed to float like the rest
      // of the band.
      row[j] = grid.isDewatered(first + j) ? static_cast<float>(kNoData) : static_cast<float>(grid.values[first + j]);
    }
    // Leaving the loop is enough: the failure has reached the message handler, and the test after
    // the loop reports it.
    if (gdal->GDALRasterIO(band, GF_Write, 0, r, g.columns, 1, row.data(), g.columns, 1, GDT_Float32, 0, 0) !=
        CE_None) {
      break;
    }
  }
  if (messages.failed()) return Failed(messages, staged, ds);
  return Finish(ds, messages, staged);
}

std::optional<LayerFailure> WriteContours(const GridView& grid, const std::vector<double>& levels,
                                          const std::string& crsWkt, std::string_view levelField,
                                          const std::string& path) {
  std::string unavailable;
  const GdalApi* gdal = Drivers(unavailable);
  if (gdal == nullptr) return LayerFailure{path, unavailable};
  const auto format = VectorFormatOf(path);
  if (!format) return LayerFailure{path, "is no .gpkg, .geojson or .shp file"};
  platform::StagedPath staged;
  if (!staged.open(path, SidecarsOf(*format))) return StageFailure(staged);
  GdalMessages messages(*gdal);
  const GridGeometry& g = grid.geometry;

  // The values in memory, as the contour generator reads a raster band.
  GDALDriverH memory = gdal->GDALGetDriverByName("MEM");
  // Doubles here, unlike the GeoTIFF's floats, so the lines are interpolated from the values at
  // full precision.
  Dataset raster = Own(
      *gdal, memory == nullptr ? nullptr : gdal->GDALCreate(memory, "", g.columns, g.rows, 1, GDT_Float64, nullptr));
  // The output is created only if the raster exists, so the single test below covers both
  // failures.
  Dataset ds = raster ? CreateVector(*gdal, *format, staged) : Own(*gdal, nullptr);
  if (!ds) return Failed(messages, staged, ds);
  double transform[6] = {g.xLower, g.cell, 0, g.yUpper(), 0, -g.cell};
  // The generator uses this transform to turn cell positions into ground coordinates; without it
  // the lines would be in columns and rows.
  gdal->GDALSetGeoTransform(raster.get(), transform);
  GDALRasterBandH band = gdal->GDALGetRasterBand(raster.get(), 1);
  std::vector<double> row(static_cast<std::size_t>(g.columns));
  for (int r = 0; r < g.rows; ++r) {
    const std::size_t first = static_cast<std::size_t>(r) * row.size();
    for (std::size_t j = 0; j < row.size(); ++j)
      row[j] = grid.isDewatered(first + j) ? kNoData : grid.values[first + j];
    if (gdal->GDALRasterIO(band, GF_Write, 0, r, g.columns, 1, row.data(), g.columns, 1, GDT_Float64, 0, 0) !=
        CE_None) {
      break;
    }
  }

  const auto srs = ReferenceOf(*gdal, crsWkt);
  // The failure test also catches a row write that broke off the loop above, before a layer is
  // made from incomplete values.
  OGRLayerH layer = messages.failed()
                        ? nullptr
                        : gdal->GDALDatasetCreateLayer(ds.get(), "contours", srs.get(), wkbLineString, nullptr);
  // The order is fixed: ID must be field 0 and the level field 1, since ID_FIELD and ELEV_FIELD
  // below refer to them by number.
  if (layer == nullptr || !AddField(*gdal, layer, "ID", OFTInteger) ||
      !AddField(*gdal, layer, std::string(levelField).c_str(), OFTReal)) {
    return Failed(messages, staged, ds);
  }
  // With no levels the generator is not called, and the file is finished with an empty layer.
  if (!levels.empty()) {
    std::string fixed = "FIXED_LEVELS=";
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (i > 0) fixed += ',';
      // Text that reads back exactly keeps the levels unrounded: 10 and 12.5 give
      // "FIXED_LEVELS=10,12.5".
      fixed += ShortestText(levels[i]);
    }
    Options options(*gdal);
    options.add(fixed.c_str());
    options.set("ID_FIELD", "0");
    options.set("ELEV_FIELD", "1");
    // Without this the generator would take the no-data number for a real value and draw lines
    // around the dewatered cells.
    if (grid.dewatered != nullptr) options.set("NODATA", ShortestText(kNoData).c_str());
    // One transaction spares a database format such as GeoPackage a commit for each line. Formats
    // without transactions refuse, which is no failure; the commit is then skipped.
    const bool transaction = gdal->GDALDatasetStartTransaction(ds.get(), FALSE) == OGRERR_NONE;
    if (gdal->GDALContourGenerateEx(band, layer, options.list(), nullptr, nullptr) != CE_None) {
      return Failed(messages, staged, ds);
    }
    if (transaction && gdal->GDALDatasetCommitTransaction(ds.get()) != OGRERR_NONE) {
      return Failed(messages, staged, ds);
    }
  }
  // `band` belongs to this raster and is invalid from here on.
  raster.reset();
  return Finish(ds, messages, staged);
}

std::optional<LayerFailure> WriteProjectionFile(const std::string& crsWkt, const std::string& gridPath) {
  // Swaps the extension, so "out/head.asc" gives "out/head.prj".
  const std::string path = gridPath.substr(0, gridPath.size() - platform::PathExtension(gridPath).size()) + ".prj";
  std::string unavailable;
  const GdalApi* gdal = Drivers(unavailable);
  if (gdal == nullptr) return LayerFailure{path, unavailable};
  GdalMessages messages(*gdal);
  const auto srs = ReferenceOf(*gdal, crsWkt);
  GdalText wkt(*gdal);
  // ESRI's older WKT dialect is what a .prj file holds, unlike the WKT2 made by
  // CoordinateSystemWkt.
  const char* const options[] = {"FORMAT=WKT1_ESRI", nullptr};
  if (!srs || gdal->OSRExportToWktEx(srs.get(), wkt.out(), options) != OGRERR_NONE || wkt.get() == nullptr) {
    return LayerFailure{path, "the coordinate system has no form in ESRI's WKT"};
  }
  const std::string text(wkt.get());
  std::string error;
  if (!platform::WriteOutput(path, text, error)) return LayerFailure{path, error};
  return std::nullopt;
}

std::string ObservationLayerPath(const std::string& path) {
  const std::string_view ext = platform::PathExtension(path);
  // The suffix goes before the extension: "wells.shp" gives "wells_observation.shp", so the format
  // stays the same.
  return path.substr(0, path.size() - ext.size()) + "_observation" + std::string(ext);
}

std::optional<LayerFailure> WriteWellLayers(const WellField& field, double time, const std::string& crsWkt,
                                            const std::string& path) {
  std::string unavailable;
  const GdalApi* gdal = Drivers(unavailable);
  if (gdal == nullptr) return LayerFailure{path, unavailable};
  const auto format = VectorFormatOf(path);
  if (!format) return LayerFailure{path, "is no .gpkg, .geojson or .shp file"};
  // A GeoPackage holds both layers in one file; the other two formats need a second file for the
  // observation points, with its own staged path, data set and transaction.
  const bool oneFile = *format == VectorFormat::GeoPackage;
  platform::StagedPath staged;
  platform::StagedPath stagedPoints;
  if (!staged.open(path, SidecarsOf(*format))) return StageFailure(staged);
  if (!oneFile && !stagedPoints.open(ObservationLayerPath(path), SidecarsOf(*format))) {
    return StageFailure(stagedPoints);
  }
  GdalMessages messages(*gdal);
  const auto srs = ReferenceOf(*gdal, crsWkt);

  Dataset ds = CreateVector(*gdal, *format, staged);
  if (!ds) return Failed(messages, staged, ds);
  const bool transaction = gdal->GDALDatasetStartTransaction(ds.get(), FALSE) == OGRERR_NONE;
  OGRLayerH wells = CreatePointLayer(*gdal, ds.get(), "pumping_wells", srs.get(), *format);
  if (wells == nullptr || !AddField(*gdal, wells, "name", OFTString) || !AddField(*gdal, wells, "rate_gpm", OFTReal) ||
      !AddField(*gdal, wells, "days_prior", OFTReal) || !AddField(*gdal, wells, "days_pump", OFTReal)) {
    return Failed(messages, staged, ds);
  }
  // Wells and observation points are numbered from 1, so the loops include the count itself.
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    // The last value, days_pump, is cut off at zero: daysBefore 5 at time 10 gives 15, while
    // daysBefore -20 gives 0.
    if (!AddPoint(*gdal, wells, w.x, w.y, Trimmed(w.name).c_str(),
                  {w.discharge, w.daysBefore, std::max(0.0, w.daysBefore + time)})) {
      return Failed(messages, staged, ds);
    }
  }

  Dataset pointsDs = oneFile ? Own(*gdal, nullptr) : CreateVector(*gdal, *format, stagedPoints);
  // Borrowed, not owned: for a GeoPackage it is the wells' data set. As `ds` was tested above,
  // null can only mean that the second file was not created, and the failure names that file.
  GDALDatasetH pointsHome = oneFile ? ds.get() : pointsDs.get();
  if (pointsHome == nullptr) return Failed(messages, stagedPoints, pointsDs);
  // For a GeoPackage the transaction begun above is still open and covers both layers, so no
  // second one is started on the same data set.
  const bool pointsTransaction = !oneFile && gdal->GDALDatasetStartTransaction(pointsHome, FALSE) == OGRERR_NONE;
  OGRLayerH points = CreatePointLayer(*gdal, pointsHome, "observation_points", srs.get(), *format);
  // These two pick the file that holds the points, so that a failure closes and names the right
  // one.
  platform::StagedPath& pointsStaged = oneFile ? staged : stagedPoints;
  Dataset& pointsOwner = oneFile ? ds : pointsDs;
  if (points == nullptr || !AddField(*gdal, points, "name", OFTString)) {
    return Failed(messages, pointsStaged, pointsOwner);
  }
  for (int i = 1; i <= field.observationPointCount; ++i) {
    const ObservationPoint& p = field.observationPoint(i);
    if (!AddPoint(*gdal, points, p.x, p.y, Trimmed(p.name).c_str(), {})) {
      return Failed(messages, pointsStaged, pointsOwner);
    }
  }
  if (transaction && gdal->GDALDatasetCommitTransaction(ds.get()) != OGRERR_NONE) {
    return Failed(messages, staged, ds);
  }
  if (pointsTransaction && gdal->GDALDatasetCommitTransaction(pointsDs.get()) != OGRERR_NONE) {
    return Failed(messages, stagedPoints, pointsDs);
  }
  // Finish is not used here because it would commit one file before the other is known to be
  // complete. Both data sets are closed and checked first, and a failure in either aborts both
  // staged paths.
  if (!oneFile) {
    pointsDs.reset();
    if (messages.failed()) {
      // The wells' data set must be closed before its staged files are given up. `pointsDs` is
      // already empty, so Failed only makes the text and aborts.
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
  // Reached only when everything has been closed without a failure, so the files to be put in
  // place are complete.
  if (!staged.commit()) return StageFailure(staged);
  if (!oneFile && !stagedPoints.commit()) return StageFailure(stagedPoints);
  return std::nullopt;
}

}  // namespace kelo::maps
