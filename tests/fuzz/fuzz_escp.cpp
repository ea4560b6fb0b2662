// The print preview's ESC/P reader on arbitrary bytes: every page it hands
// out has the page's size, and reading ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printer/print_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int pages = 0;
  const auto notices = kelo::RenderPrinterBytes(bytes, [&](const kelo::PreviewPage& page, int number) {
    if (number != ++pages) std::abort();
    if (!page.dots.empty() &&
        page.dots.size() != static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height))
      std::abort();
    return pages < 8;  // a few pages are enough to reach every state
  });
  for (const auto& notice : notices) {
    if (notice.offset > size || notice.text.empty()) std::abort();
  }
  return 0;
}
