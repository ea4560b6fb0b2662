// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/virtual_console.h"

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

// Adds keys to the console's script. Characters stand for themselves; named
// keys are written in angle brackets: <Enter> <Esc> <BS> <Tab> <Left> <Right>
// <Up> <Down> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1> ... <F10>. A "<"
// that starts no such name is an ordinary character.
void TypeKeys(platform::VirtualConsole& console, std::string_view keys);

}  // namespace kelo::test
