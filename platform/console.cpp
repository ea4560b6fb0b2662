#include "platform/console.h"

#include <cstdlib>
#include <cstdio>

namespace kelo::platform {

namespace {
Console* activeConsole = nullptr;
}

Console& InstalledConsole() {
  if (activeConsole == nullptr) {
    std::fputs("kelo: internal error: no console installed\n", stderr);
    std::abort();
  }
  return *activeConsole;
}

void InstallConsole(Console& c) { activeConsole = &c; }

}  // namespace kelo::platform
