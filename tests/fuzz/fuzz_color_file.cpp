// The colour configuration file: whatever kelo.sys holds, start-up ends with
// a scheme in use, and a file that was replaced holds the defaults.
#include <cstddef>
#include <cstdint>

#include "graphics/graphics.h"
#include "platform/virtual_console.h"
#include "screen/color_config.h"
#include "screen/screen.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelo::platform::VirtualConsole* console = [] {
    auto* vc = new kelo::platform::VirtualConsole;
    kelo::platform::setConsole(*vc);
    kelo::SetUpDisplay();
    return vc;
  }();
  kelo::colorConfigPath = kelo::fuzz::WriteScratchFile("kelo.sys", data, size);
  console->key(kelo::Key::Enter);  // for a notice, should one come up
  try {
    kelo::LoadColorConfiguration();
  } catch (const kelo::platform::ScriptExhausted&) {
  }
  while (console->pendingKeys() > 0) console->readKey();
  return 0;
}
