// The full-screen program on the terminal.
#pragma once

namespace kelo::cli {

// Installs the terminal console, runs the program and gives the terminal
// back on every way out. Returns the exit code: 0, 1 when there is no
// terminal, 2 when a start-up file (menu file) is malformed, 3 when memory
// runs out or something unexpected happens.
int RunFullScreen();

}  // namespace kelo::cli
