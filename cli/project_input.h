// Reading a project file for the command line, with the reader and the
// refusals of the project load.
#pragma once

#include <memory>
#include <string>

#include "wellfield/wellfield.h"

namespace kelo::cli {

// The well field of the project file at `path`, loaded into the start-up
// state as the project load of a freshly started program would leave it,
// with `path` as its main file. Empty when the file is refused or cannot be
// read; the reason is then on standard error as "kelo: PATH: what is wrong"
// (with the line to blame).
std::unique_ptr<WellField> ReadProject(const std::string& path);

}  // namespace kelo::cli
