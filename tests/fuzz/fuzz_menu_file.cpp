// The menu file reader: any file either loads as a tree the navigation can
// walk (every submenu one level below its menu, at most five levels) or is
// refused with an input error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "menu/menu_file.h"
#include "platform/input_error.h"
#include "tests/fuzz/scratch.h"

namespace {

void CheckMenu(const kelo::Menu& menu, const kelo::Menu* parent) {
  if (menu.parent != parent || menu.items.empty() || menu.level < 1 || menu.level > kelo::kMenuLevels) std::abort();
  if (parent && menu.level != parent->level + 1) std::abort();
  for (const kelo::MenuItem& item : menu.items) {
    if (item.code == 1 && !item.submenu) std::abort();
    if (item.submenu) CheckMenu(*item.submenu, &menu);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kelo::fuzz::WriteScratchFile("kelo.MNI", data, size);
  try {
    const std::unique_ptr<kelo::Menu> top = kelo::LoadMenuFile(path);
    if (top) CheckMenu(*top, nullptr);
  } catch (const kelo::platform::InputError&) {
  }
  return 0;
}
