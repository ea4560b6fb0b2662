// The terminal's bytes to keys. Byte 0xFF stands for the pause after which
// the decoder gives up waiting for the rest of a sequence; bytes from 0xC0
// stand for code points beyond ASCII. Every key that comes out is a real
// key, no more keys come out than characters went in, and after a pause no
// sequence is pending.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelo::platform::KeyDecoder decoder;
  // Sequences a terminal description might add, one of them odd.
  decoder.addSequence("\x1b[11~", kelo::Key::F1);
  decoder.addSequence("\x1bOP", kelo::Key::F1);
  decoder.addSequence("\x1b", kelo::Key::Escape);
  std::deque<kelo::Key> keys;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b == 0xFF) {
      decoder.flush(keys);
      if (decoder.inSequence()) std::abort();
      continue;
    }
    const char32_t c = b >= 0xC0 ? static_cast<char32_t>(0x100 + (b - 0xC0) * 0x3F1) : b;
    decoder.feed(c, keys);
    ++characters;
  }
  decoder.flush(keys);
  if (decoder.inSequence() || keys.size() > characters) std::abort();
  for (kelo::Key k : keys) {
    if (k == kelo::Key::None) std::abort();
  }
  return 0;
}
