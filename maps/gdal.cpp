#include "maps/gdal.h"

#include <memory>
#include <mutex>
#include <vector>

#include "maps/gdal_api.h"
#include "platform/shared_library.h"

namespace kelo::maps {

namespace {

// What has been loaded. GDAL stays loaded to the end of the process: its
// data sets and error handlers live in it, and it cleans up after itself
// when the process ends.
struct Loader {
  std::mutex mutex;
  std::string name = KELO_GDAL_SONAME;  // found when the build was configured
  bool tried = false;
  const GdalApi* api = nullptr;
  std::string error;
  std::vector<std::unique_ptr<platform::SharedLibrary>> libraries;
  std::vector<std::unique_ptr<GdalApi>> tables;
};

Loader& TheLoader() {
  static Loader* const loader = new Loader;  // never destroyed, see above
  return *loader;
}

void Load(Loader& loader) {
  const std::string prefix = "GDAL (" + loader.name + ") could not be loaded: ";
  auto library = std::make_unique<platform::SharedLibrary>();
  if (!library->open(loader.name)) {
    loader.error = prefix + library->error();
    return;
  }
  auto api = std::make_unique<GdalApi>();
  // All or nothing: a library without one of the functions is not used.
#define KELO_GDAL_LOOK_UP(function)                                                      \
  api->function = reinterpret_cast<decltype(api->function)>(library->symbol(#function)); \
  if (api->function == nullptr) {                                                        \
    loader.error = prefix + "it has no function " #function;                             \
    return;                                                                              \
  }
  KELO_GDAL_FUNCTIONS(KELO_GDAL_LOOK_UP)
#undef KELO_GDAL_LOOK_UP
  loader.api = api.get();
  loader.error.clear();
  loader.libraries.push_back(std::move(library));
  loader.tables.push_back(std::move(api));
}

}  // namespace

const GdalApi* Gdal(std::string& error) {
  Loader& loader = TheLoader();
  const std::lock_guard<std::mutex> lock(loader.mutex);
  if (!loader.tried) {
    loader.tried = true;
    Load(loader);
  }
  if (loader.api == nullptr) error = loader.error;
  return loader.api;
}

std::optional<std::string> GdalLoadFailure() {
  std::string error;
  if (Gdal(error) != nullptr) return std::nullopt;
  return error;
}

void UseGdalLibraryForTesting(const std::string& name) {
  Loader& loader = TheLoader();
  const std::lock_guard<std::mutex> lock(loader.mutex);
  loader.name = name.empty() ? KELO_GDAL_SONAME : name;
  loader.tried = false;
  loader.api = nullptr;  // the tables handed out stay valid
}

}  // namespace kelo::maps
