// The scratch directory where the fuzz targets put the files they hand to
// the readers (files named fuzz_*.cpp are targets; this is not one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelo::fuzz {

// A directory of this process's own, made on first use and removed at exit.
const std::string& ScratchDirectory();

// Writes the bytes to `name` in the scratch directory (replacing what was
// there) and returns the file's path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace kelo::fuzz
