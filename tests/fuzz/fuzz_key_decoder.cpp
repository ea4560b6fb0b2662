// Terminal input as the decoder gets it: any bytes, with a pause (the escape
// wait running out) wherever a byte 0xFF stands. Whatever comes, the decoder
// must not fail, must give no more keys than bytes went in, and never the
// no-key value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelo::platform::KeyDecoder decoder;
  std::deque<kelo::Key> out;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF) {
      decoder.flush(out);
    } else {
      decoder.feed(data[i], out);
    }
  }
  decoder.flush(out);
  if (out.size() > size) std::abort();
  for (kelo::Key k : out) {
    if (k == kelo::Key::None) std::abort();
  }
  return 0;
}
