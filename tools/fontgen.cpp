// Build-time generator of the graphics library's built-in fonts.
//
//   kelo_fontgen <console font .psf> <Hershey font .jhf> <output .cpp>
//
// Reads an 8 x 8 PSF1 console font (uncompressed, with its Unicode table)
// and a Hershey font in .jhf form (codes 32 to 127, one glyph after the
// other), and writes a C++ file that defines BuiltInBitmapFont() and
// BuiltInSmallFont() (platform/graphics_resources.h). The bitmap font is laid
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
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unicode character of each code page 437 code. Code 0 is left blank.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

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
    if (const std::size_t* g = find(kCp437[static_cast<std::size_t>(code)])) {
      font[static_cast<std::size_t>(code)] = glyphBits(*g);
    } else if (auto own = kOwnGlyphs.find(kCp437[static_cast<std::size_t>(code)]); own != kOwnGlyphs.end()) {
      font[static_cast<std::size_t>(code)] = own->second;
    } else if (kCp437[static_cast<std::size_t>(code)] == 0x2310) {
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
      << "#include \"platform/graphics_resources.h\"\n\n"
      << "namespace kelo::platform {\n\nnamespace {\n\n"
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
      << "}  // namespace kelo::platform\n";

  std::ofstream file(argv[3], std::ios::binary);
  file << out.str();
  if (!file) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
