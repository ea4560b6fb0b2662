// Outputs that a library writes itself by name (GDAL's drivers open their own
// files): the library writes under a reserved name beside the target, and
// the files are renamed into place only when all is written, so a write that
// fails part-way leaves the old files as they were. A format of several
// files (a Shapefile's .shp, .shx, .dbf, .prj and .cpg) has each of them
// renamed; a file of the old set that the new one lacks (an old .prj when
// the new layer has no coordinate system) is removed so it cannot be taken
// for the new one's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelo::platform {

class StagedPath {
 public:
  StagedPath() = default;
  ~StagedPath();  // removes what was not committed
  StagedPath(const StagedPath&) = delete;
  StagedPath& operator=(const StagedPath&) = delete;

  // Reserves a name beside `target` (a symbolic link followed). `sidecars`
  // are the extensions (".shx", ...) of the files that go with the main one
  // in its format. False, with error() set, when the target is a directory,
  // no regular file or write-protected, or nothing can be created there.
  bool open(const std::string& target, std::vector<std::string> sidecars = {});

  // Where the library writes the main file; its sidecars are this name with
  // its extension replaced.
  const std::string& stagedName() const { return stagedMain_; }

  // Renames the staged files into place, the main one last. False, with
  // error() set, when any of it failed; the staged files are removed then.
  bool commit();
  // Removes the staged files; the target is untouched.
  void abort();

  int error() const { return error_; }
  const std::string& target() const { return path_; }

 private:
  std::string path_;        // as given
  std::string target_;      // a link resolved
  std::string reserved_;    // the reservation, an empty file
  std::string stagedMain_;  // reserved_ with the target's extension
  std::vector<std::string> sidecars_;
  int error_ = 0;
};

// The extension of the file name in `path` with its dot (".shp"), empty when
// the name has none.
std::string_view PathExtension(std::string_view path);

}  // namespace kelo::platform
