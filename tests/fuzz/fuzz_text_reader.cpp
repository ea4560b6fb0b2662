// The text reader and the number parsing under it. The first bytes choose
// the calls (two bits each), the rest is the file; every call either reads
// or reports an input error, and the reader never moves past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input_error.h"
#include "platform/text_reader.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kPlanBytes = 4;
  if (size < kPlanBytes) return 0;
  std::uint32_t plan = 0;
  for (std::size_t i = 0; i < kPlanBytes; ++i) plan = plan << 8 | data[i];
  const std::string content(reinterpret_cast<const char*>(data + kPlanBytes), size - kPlanBytes);

  std::int64_t integer = 0;
  double real = 0;
  kelo::text::ParseDecimalInteger(content, integer);
  kelo::text::ParseDecimalReal(content, real);

  kelo::platform::TextReader reader;
  reader.openText("fuzz", content);
  // Each pass takes at least one character or ends at the end of the file,
  // so the plan repeats until the file is used up.
  for (int step = 0; !reader.atEnd(); ++step) {
    const int before = reader.line() * 100000 + reader.column();
    const unsigned call = plan >> (2 * (step % 16)) & 3u;
    try {
      switch (call) {
        case 0:
          reader.readInteger();
          break;
        case 1:
          reader.readReal();
          break;
        case 2:
          if (reader.readTextView(static_cast<std::size_t>(step % 90)).size() > 90) std::abort();
          break;
        default:
          reader.skipLine();
          break;
      }
    } catch (const kelo::platform::InputError&) {
      reader.readChar();
    }
    if (!reader.atEnd() && reader.line() * 100000 + reader.column() == before) reader.readChar();
  }
  if (reader.readChar() != kelo::platform::kEndOfFileMark) std::abort();
  return 0;
}
