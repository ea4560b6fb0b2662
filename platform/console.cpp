/*
 * Reports on standard error that no console is installed, then aborts the program.
 */
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>

namespace kelo::platform::detail {

void NoConsoleInstalled() {
  std::fputs("kelo: internal error: no console installed\n", stderr);
  std::abort();
}

}  // namespace kelo::platform::detail
