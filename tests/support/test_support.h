// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <string>

namespace kelo::test {

// A fresh empty directory under the system's temporary directory, removed
// when the object goes; the current directory is changed into it and back.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file in the directory (bytes as given) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace kelo::test
