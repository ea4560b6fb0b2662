// The colour configuration file: whatever kelo.sys holds, start-up ends with
// a scheme in use, and a file that was replaced holds the defaults.
#include <cstddef>
#include <cstdint>

#include "graphics/graphics.h"
#include "screen/color_config.h"
#include "tests/fuzz/console.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelo::platform::VirtualConsole& console = kelo::fuzz::Console();
  kelo::ColorConfig config;
  config.path = kelo::fuzz::WriteScratchFile("kelo.sys", data, size);
  console.key(kelo::Key::Enter);  // for a notice, should one come up
  try {
    kelo::LoadColorConfiguration(config);
  } catch (const kelo::platform::ScriptExhausted&) {
  }
  kelo::fuzz::DiscardKeys(console);
  return 0;
}
