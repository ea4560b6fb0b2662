// The functions of GDAL's C interface that the maps library calls, looked up
// by name when GDAL is first needed (see maps/gdal.h): the program is
// compiled against GDAL's headers, so each one has GDAL's own type, but it is
// not linked with the library. Only maps/ includes this.
#pragma once

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <string>

namespace kelo::maps {

// Every function used, by its name in the library.
#define KELO_GDAL_FUNCTIONS(X)    \
  X(GDALAllRegister)              \
  X(GDALGetDriverByName)          \
  X(GDALCreate)                   \
  X(GDALClose)                    \
  X(GDALSetGeoTransform)          \
  X(GDALSetSpatialRef)            \
  X(GDALGetRasterBand)            \
  X(GDALSetRasterNoDataValue)     \
  X(GDALSetDescription)           \
  X(GDALRasterIO)                 \
  X(GDALDatasetCreateLayer)       \
  X(GDALDatasetStartTransaction)  \
  X(GDALDatasetCommitTransaction) \
  X(GDALContourGenerateEx)        \
  X(GDAL_CG_Create)               \
  X(GDAL_CG_FeedLine)             \
  X(GDAL_CG_Destroy)              \
  X(OGR_L_CreateField)            \
  X(OGR_L_GetLayerDefn)           \
  X(OGR_L_CreateFeature)          \
  X(OGR_Fld_Create)               \
  X(OGR_Fld_Destroy)              \
  X(OGR_F_Create)                 \
  X(OGR_F_Destroy)                \
  X(OGR_F_SetFieldString)         \
  X(OGR_F_SetFieldDouble)         \
  X(OGR_F_SetGeometryDirectly)    \
  X(OGR_G_CreateGeometry)         \
  X(OGR_G_SetPoint_2D)            \
  X(OSRNewSpatialReference)       \
  X(OSRRelease)                   \
  X(OSRSetAxisMappingStrategy)    \
  X(OSRImportFromWkt)             \
  X(OSRSetFromUserInput)          \
  X(OSRExportToWktEx)             \
  X(CSLAddString)                 \
  X(CSLSetNameValue)              \
  X(CSLDestroy)                   \
  X(VSIFree)                      \
  X(CPLErrorReset)                \
  X(CPLPushErrorHandlerEx)        \
  X(CPLPopErrorHandler)           \
  X(CPLGetErrorHandlerUserData)

struct GdalApi {
#define KELO_GDAL_MEMBER(name) decltype(&::name) name = nullptr;
  KELO_GDAL_FUNCTIONS(KELO_GDAL_MEMBER)
#undef KELO_GDAL_MEMBER
};

// The functions, all of them found, loaded once for the process (safe from
// any thread); nullptr, with `error` set as GdalLoadFailure() says it, when
// the library could not be loaded or lacks one of them.
const GdalApi* Gdal(std::string& error);

}  // namespace kelo::maps
