// Loading a project file through the dialog on the virtual console: any file
// is loaded or refused with a message shown whole (the box grows for a long
// one), and closing the box puts every cell of the screen back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/keys.h"
#include "platform/system.h"
#include "project/project.h"
#include "tests/fuzz/console.h"
#include "tests/fuzz/scratch.h"
#include "wellfield/wellfield.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelo::platform::VirtualConsole& console = []() -> kelo::platform::VirtualConsole& {
    kelo::platform::VirtualConsole& vc = kelo::fuzz::Console();
    kelo::platform::ChangeDirectory(kelo::fuzz::ScratchDirectory());
    return vc;
  }();
  kelo::fuzz::WriteScratchFile("fuzz.kel", data, size);
  kelo::WellField field;
  const auto before = console.page().cells;
  for (char c : std::string_view("fuzz")) console.key(kelo::CharKey(c));
  console.key(kelo::Key::Enter);
  console.key(kelo::Key::Enter);  // for a refusal's message box
  try {
    kelo::LoadProject(field, kelo::fuzz::ScratchDirectory());
  } catch (const kelo::platform::ScriptExhausted&) {
    std::abort();  // the dialog wanted more than a name and one key
  }
  if (console.page().cells != before) std::abort();
  kelo::fuzz::DiscardKeys(console);
  return 0;
}
