// Kelo from the shell: the command line of the program. Without a command it
// starts the full-screen program (optionally with a project loaded); the
// commands run, plot, preview and grid a project without the full screen.
// Every batch output comes from the same code as the full-screen one.
#pragma once

#include <string>
#include <vector>

namespace kelo::cli {

// Exit codes, as --help and the manual page list them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;   // an input refused or unreadable, an output not written
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitInternal = 3;  // out of memory or an unexpected error

// The whole program: parses the arguments (argv[0] is the program name),
// runs the command and returns the exit code. Messages go to standard error
// as "kelo: FILE: what is wrong".
int Main(int argc, const char* const* argv);

// The same with the arguments after the program name, for tests.
int Main(const std::vector<std::string>& arguments);

}  // namespace kelo::cli
