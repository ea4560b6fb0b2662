// Build-time generator of the graphics library's built-in fonts.
//
//   kelo_fontgen <console font .psf> <Hershey font .jhf> <output .cpp>
//
// Reads an 8 x 8 PSF1 console font (uncompressed, with its Unicode table)
// and a Hershey font in .jhf form (codes 32 to 127, one glyph after the
// other), and writes a C++ file that defines BuiltInBitmapFont() and
// BuiltInSmallFont() (graphics/graphics_resources.h). The bitmap font is laid
// out in code page 437 order: each code's Unicode character is looked up in
// the PSF's Unicode table. Fails (exit 1) when the printable ASCII range
// cannot be covered.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include "platform/cp437.h"
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code 0 is left blank.
char32_t Cp437Char(int code) {
  return code == 0 ? 0 : kelo::platform::Cp437ToUnicode(static_cast<std::uint8_t>(code));
}


// Characters that console fonts draw under another code point.
const std::multimap<char32_t, char32_t> kAlternatives = {
    {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03B5, 0x2208}, {0x2219, 0x00B7},
    {0x00A0, 0x0020}, {0x2022, 0x00B7}, {0x03A9, 0x2126}, {0x25BA, 0x25B6},
    {0x25C4, 0x25C0},
};

using Glyph = std::array<std::uint8_t, 8>;

// Drawn here for the few code page 437 characters that the 8 x 8 console
// fonts lack.
const std::map<char32_t, Glyph> kOwnGlyphs = {
    {0x20A7, {0xE0, 0x90, 0x94, 0xEE, 0x84, 0x85, 0x82, 0x00}},  // peseta sign
    {0x221E, {0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00}},  // infinity
    {0x2229, {0x00, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x00}},  // intersection
    {0x2261, {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}},  // identical to
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "kelo_fontgen: " << message << "\n";
  std::exit(1);
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PSF1: magic 36 04, mode, bytes per glyph; 256 or 512 glyphs; with mode
// bit 1 a Unicode table follows: for each glyph, 16-bit little-endian code
// points up to FFFF, sequences introduced by FFFE (skipped here).
std::array<Glyph, 256> ReadConsoleFont(const std::string& data) {
  if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0x36 || static_cast<unsigned char>(data[1]) != 0x04)
    Fail("console font is not a PSF1 font");
  const unsigned mode = static_cast<unsigned char>(data[2]);
  const std::size_t height = static_cast<unsigned char>(data[3]);
  const std::size_t count = (mode & 1) ? 512 : 256;
  if (height != 8) Fail("console font is not 8 pixels high");
  if ((mode & 2) == 0) Fail("console font has no Unicode table");
  if (data.size() < 4 + count * height) Fail("console font is cut short");

  std::map<char32_t, std::size_t> glyphOf;
  std::size_t at = 4 + count * height;
  for (std::size_t glyph = 0; glyph < count;) {
    if (at + 2 > data.size()) Fail("console font's Unicode table is cut short");
    const char32_t value = static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8);
    at += 2;
    if (value == 0xFFFF) {
      ++glyph;
    } else if (value == 0xFFFE) {
      while (at + 2 <= data.size() &&
             (static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8)) != 0xFFFF)
        at += 2;
    } else {
      glyphOf.emplace(value, glyph);
    }
  }

  auto glyphBits = [&](std::size_t glyph) {
    Glyph g{};
    for (std::size_t row = 0; row < 8; ++row) g[row] = static_cast<std::uint8_t>(data[4 + glyph * height + row]);
    return g;
  };
  auto find = [&](char32_t c) -> const std::size_t* {
    if (auto it = glyphOf.find(c); it != glyphOf.end()) return &it->second;
    auto [first, last] = kAlternatives.equal_range(c);
    for (auto it = first; it != last; ++it)
      if (auto alt = glyphOf.find(it->second); alt != glyphOf.end()) return &alt->second;
    return nullptr;
  };

  std::array<Glyph, 256> font{};
  std::vector<int> missing;
  for (int code = 1; code < 256; ++code) {
    if (const std::size_t* g = find(Cp437Char(code))) {
      font[static_cast<std::size_t>(code)] = glyphBits(*g);
    } else if (auto own = kOwnGlyphs.find(Cp437Char(code)); own != kOwnGlyphs.end()) {
      font[static_cast<std::size_t>(code)] = own->second;
    } else if (Cp437Char(code) == 0x2310) {
      // The reversed not sign: the not sign turned left to right.
      if (const std::size_t* notSign = find(0x00AC)) {
        for (std::size_t row = 0; row < 8; ++row) {
          std::uint8_t bits = glyphBits(*notSign)[row], mirrored = 0;
          for (int b = 0; b < 8; ++b)
            if (bits & (1u << b)) mirrored |= static_cast<std::uint8_t>(0x80u >> b);
          font[static_cast<std::size_t>(code)][row] = mirrored;
        }
      }
    } else {
      missing.push_back(code);
    }
  }
  for (int code : missing) {
    if (code >= 32 && code <= 126) Fail("console font has no glyph for character " + std::to_string(code));
    std::cerr << "kelo_fontgen: no glyph for code page 437 character " << code << ", left blank\n";
  }
  return font;
}

struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // x == kPenUp: pen up
};
constexpr int kPenUp = -128;

// .jhf: per glyph a 5-column number, a 3-column count of coordinate pairs
// (the first pair is the left and right edge), then the pairs, each
// coordinate a character whose distance from 'R' is its value; " R" lifts
// the pen. Long glyphs may go on over the next line: line ends inside a
// glyph are skipped.
std::vector<HersheyGlyph> ReadHersheyFont(const std::string& data) {
  std::vector<HersheyGlyph> glyphs;
  std::size_t at = 0;
  auto skipLineEnds = [&] {
    while (at < data.size() && (data[at] == '\n' || data[at] == '\r')) ++at;
  };
  auto next = [&]() -> char {
    skipLineEnds();
    if (at >= data.size()) Fail("Hershey font is cut short");
    return data[at++];
  };
  for (;;) {
    skipLineEnds();
    if (at >= data.size()) break;
    std::string header;
    for (int i = 0; i < 8; ++i) header += next();
    int pairs = 0;
    try {
      pairs = std::stoi(header.substr(5, 3));
    } catch (const std::exception&) {
      Fail("Hershey font has a malformed glyph header \"" + header + "\"");
    }
    if (pairs < 1) Fail("Hershey glyph without its edges");
    HersheyGlyph g;
    g.left = next() - 'R';
    g.right = next() - 'R';
    for (int i = 1; i < pairs; ++i) {
      const char cx = next();
      const char cy = next();
      if (cx == ' ' && cy == 'R')
        g.points.emplace_back(kPenUp, 0);
      else
        g.points.emplace_back(cx - 'R', cy - 'R');
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 95) Fail("Hershey font has fewer than 95 glyphs");
  return glyphs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: kelo_fontgen <font.psf> <font.jhf> <output.cpp>");
  const std::array<Glyph, 256> bitmap = ReadConsoleFont(ReadAll(argv[1]));
  std::vector<HersheyGlyph> stroked = ReadHersheyFont(ReadAll(argv[2]));
  if (stroked.size() > 96) stroked.resize(96);

  // Capital height from the "H": its top and its foot on the baseline.
  const HersheyGlyph& h = stroked['H' - 32];
  int capTop = 127, baseline = -127;
  for (auto [x, y] : h.points)
    if (x != kPenUp) {
      capTop = std::min(capTop, y);
      baseline = std::max(baseline, y);
    }

  std::ostringstream out;
  out << "// Generated by kelo_fontgen from " << argv[1] << " and " << argv[2] << ". Do not edit.\n"
      << "#include \"graphics/graphics_resources.h\"\n\n"
      << "namespace kelo::graphics {\n\nnamespace {\n\n"
      << "constexpr BitmapFont kBitmapFont = {{\n";
  char buffer[16];
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    for (int row = 0; row < 8; ++row) {
      std::snprintf(buffer, sizeof buffer, "0x%02X%s", bitmap[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)],
                    row < 7 ? ", " : "");
      out << buffer;
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\nconstexpr StrokePoint kSmallPoints[] = {\n";
  std::size_t first = 0;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const HersheyGlyph& g : stroked) {
    out << "   ";
    for (auto [x, y] : g.points) out << " {" << x << ", " << y << "},";
    out << "\n";
    ranges.emplace_back(first, g.points.size());
    first += g.points.size();
  }
  out << "};\n\nconstexpr StrokeGlyph kSmallGlyphs[] = {\n";
  for (std::size_t i = 0; i < stroked.size(); ++i)
    out << "    {" << stroked[i].left << ", " << stroked[i].right << ", " << ranges[i].first << ", " << ranges[i].second
        << "},  // " << (32 + i) << "\n";
  out << "};\n\nconstexpr StrokedFont kSmallFont = {\"Small\", kSmallFontNumber, 32, kSmallGlyphs, kSmallPoints, " << capTop
      << ", " << baseline << "};\n\n}  // namespace\n\n"
      << "const BitmapFont& BuiltInBitmapFont() { return kBitmapFont; }\n"
      << "const StrokedFont& BuiltInSmallFont() { return kSmallFont; }\n\n"
      << "}  // namespace kelo::graphics\n";

  std::ofstream file(argv[3], std::ios::binary);
  file << out.str();
  if (!file) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
