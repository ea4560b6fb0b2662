// The help viewer on the virtual console: any help file is shown page by
// page, or reported as malformed, and the viewer returns.
#include <cstddef>
#include <cstdint>

#include "platform/keys.h"
#include "platform/system.h"
#include "screen/help.h"
#include "tests/fuzz/console.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelo::platform::VirtualConsole& console = kelo::fuzz::Console();
  kelo::fuzz::WriteScratchFile("FUZZ.HLP", data, size);
  // Enough keys to page through any input the fuzzer makes; a message box
  // takes one.
  for (int i = 0; i < 64; ++i) console.key(kelo::Key::Enter);
  try {
    kelo::ShowHelp("FUZZ.HLP", kelo::fuzz::ScratchDirectory());
  } catch (const kelo::platform::ScriptExhausted&) {
  }
  kelo::fuzz::DiscardKeys(console);
  return 0;
}
