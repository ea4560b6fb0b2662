#include "platform/console.h"

#include <cstdlib>
#include <cstdio>

namespace kelo::platform {

namespace {
Console* activeConsole = nullptr;
}

Console& console() {
  if (activeConsole == nullptr) {
    std::fputs("kelo: internal error: no console installed\n", stderr);
    std::abort();
  }
  return *activeConsole;
}

void setConsole(Console& c) { activeConsole = &c; }

}  // namespace kelo::platform
