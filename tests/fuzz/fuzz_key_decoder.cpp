// The terminal's bytes to keys. Byte 0xFF stands for the pause after which
// the decoder gives up waiting for the rest of a sequence; bytes from 0xC0
// stand for code points beyond ASCII. Every key that comes out is a real
// key, no more keys come out than characters went in, and after a pause no
// sequence is pending.
//
// A reply of the terminal's (device attributes, or a device control,
// operating system or application program string, its body taken from the
// input) put between two keys changes nothing: the keys are those of the
// input alone. And any bytes at all go through the UTF-8 path safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

kelo::platform::KeyDecoder NewDecoder() {
  kelo::platform::KeyDecoder decoder;
  // Sequences a terminal description might add, one of them odd.
  decoder.addSequence("\x1b[11~", kelo::Key::F1);
  decoder.addSequence("\x1bOP", kelo::Key::F1);
  decoder.addSequence("\x1b", kelo::Key::Escape);
  return decoder;
}

char32_t CharacterOf(std::uint8_t b) { return b >= 0xC0 ? static_cast<char32_t>(0x100 + (b - 0xC0) * 0x3F1) : b; }

// The keys of the input, with `reply` fed as a whole at byte `at` when no
// sequence is pending there (else nowhere); `inserted` tells which.
std::deque<kelo::Key> Decode(const std::uint8_t* data, std::size_t size, std::size_t at, std::string_view reply,
                             bool& inserted) {
  kelo::platform::KeyDecoder decoder = NewDecoder();
  std::deque<kelo::Key> keys;
  std::size_t characters = 0;
  inserted = false;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == at && !reply.empty() && !decoder.inSequence()) {
      for (char c : reply) decoder.feed(static_cast<unsigned char>(c), keys);
      inserted = true;
      if (decoder.inSequence()) std::abort();  // a whole reply leaves nothing pending
    }
    if (i == size) break;
    const std::uint8_t b = data[i];
    if (b == 0xFF) {
      decoder.flush(keys);
      if (decoder.inSequence()) std::abort();
      continue;
    }
    decoder.feed(CharacterOf(b), keys);
    ++characters;
  }
  decoder.flush(keys);
  if (decoder.inSequence() || keys.size() > characters) std::abort();
  for (kelo::Key k : keys) {
    if (k == kelo::Key::None) std::abort();
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool unused = false;
  const std::deque<kelo::Key> plain = Decode(data, size, size + 1, {}, unused);

  // The reply: its kind and place from the first two bytes, its body the
  // printable bytes of the input.
  if (size >= 2) {
    static constexpr const char* kOpen[] = {"\x1bP", "\x1b]", "\x1b_G", "\x1b^", "\x1bX", "\x1b[?"};
    const std::size_t kind = data[0] % 6;
    std::string reply = kOpen[kind];
    for (std::size_t i = 2; i < size && reply.size() < 200; ++i)
      if (data[i] >= 0x20 && data[i] < 0x7F) reply += static_cast<char>(data[i]);
    if (kind == 5) {
      reply.resize(3);
      for (std::size_t i = 2; i < size && reply.size() < 40; ++i) reply += "0123456789;"[data[i] % 11];
      reply += 'c';
    } else {
      reply += kind == 1 && (data[1] & 1) ? "\x07" : "\x1b\\";
    }
    const std::size_t at = data[1] % (size + 1);
    bool inserted = false;
    const std::deque<kelo::Key> withReply = Decode(data, size, at, reply, inserted);
    if (inserted && withReply != plain) std::abort();
  }

  kelo::platform::KeyDecoder decoder = NewDecoder();
  std::deque<kelo::Key> keys;
  decoder.feedBytes(std::string_view(reinterpret_cast<const char*>(data), size), keys);
  decoder.flush(keys);
  if (decoder.inSequence() || keys.size() > size) std::abort();
  return 0;
}
