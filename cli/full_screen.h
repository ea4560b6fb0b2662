// The full-screen program on the terminal.
#pragma once

#include "wellfield/wellfield.h"

namespace kelo::cli {

// Installs the terminal console, runs the program and gives the terminal
// back on every way out; with `project`, the program starts with that well
// field loaded. Returns the exit code: 0, 1 when there is no
// terminal, 2 when a start-up file (menu file) is malformed, 3 when memory
// runs out or something unexpected happens.
int RunFullScreen(const WellField* project);

}  // namespace kelo::cli
