/*
 * Creates one temporary directory lazily and keeps its path in a pointer shared by the file writer
 * and the exit handler. Failing to make it or to write a file throws std::runtime_error.
 */
#include "tests/fuzz/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kelo::fuzz {

namespace {

std::string* scratch = nullptr;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(*scratch, ignored);
}

}  // namespace

const std::string& ScratchDirectory() {
  if (!scratch) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    scratch = new std::string(pattern);
    // Registered only once the path is set, so the handler needs no null check.
    std::atexit(RemoveScratch);
  }
  return *scratch;
}

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchDirectory() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  // An empty input skips fwrite, so data may be null when size is 0.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(file);
  return path;
}

}  // namespace kelo::fuzz
