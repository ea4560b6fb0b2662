/*
 * A function-local static builds the console once; later calls return the same one, unread keys
 * included.
 */
#include "tests/fuzz/console.h"

#include "screen/screen.h"

namespace kelo::fuzz {

platform::VirtualConsole& Console() {
  static platform::VirtualConsole* console = [] {
    // Never deleted, so references stay valid even during static destruction.
    auto* vc = new platform::VirtualConsole;
    platform::InstallConsole(*vc);
    SetUpDisplay();
    return vc;
  }();
  return *console;
}

void DiscardKeys(platform::VirtualConsole& console) {
  while (console.pendingKeys() > 0) console.readKey();
}

}  // namespace kelo::fuzz
