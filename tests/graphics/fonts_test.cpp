#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/graphics_resources.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

using Rows = std::array<std::uint8_t, 8>;

TEST(BitmapFont, HoldsCodePage437InItsOrder) {
  const graphics::BitmapFont& font = graphics::BuiltInBitmapFont();
  auto blank = [](const Rows& g) { return std::all_of(g.begin(), g.end(), [](std::uint8_t r) { return r == 0; }); };
  // Only the blanks are blank: 0, the space and the no-break space.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(blank(font[static_cast<std::size_t>(code)]), code == 0 || code == ' ' || code == 255) << "code " << code;

  // Block and line characters, which only the right code can give.
  EXPECT_EQ(font[0xDB], (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // full block
  EXPECT_EQ(font[0xDF], (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));              // upper half
  EXPECT_EQ(font[0xDD], (Rows{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));  // left half
  const Rows& horizontal = font[0xC4];
  EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF), 1);
  EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0x00), 7);
  const Rows& vertical = font[0xB3];
  EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(), [&](std::uint8_t r) { return r == vertical[0] && r != 0; }));
  // Letters differ from one another and from their other case.
  EXPECT_NE(font['A'], font['a']);
  EXPECT_NE(font['O'], font['0']);
  // The reversed not sign is the not sign turned left to right.
  for (std::size_t row = 0; row < 8; ++row) {
    std::uint8_t mirrored = 0;
    for (int b = 0; b < 8; ++b)
      if (font[0xAA][row] & (1u << b)) mirrored = static_cast<std::uint8_t>(mirrored | (0x80u >> b));
    EXPECT_EQ(font[0xA9][row], mirrored);
  }
}

TEST(SmallFont, CoversPrintableAsciiWithCapitalsOnTheBaseline) {
  const graphics::StrokedFont& font = graphics::BuiltInSmallFont();
  EXPECT_EQ(font.name, "Small");
  EXPECT_EQ(font.number, graphics::kSmallFontNumber);
  EXPECT_EQ(font.firstCode, 32);
  EXPECT_EQ(font.glyphs.size(), 96u);
  EXPECT_EQ(font.baseline - font.capTop, 21);
  EXPECT_EQ(font.glyphs[0].pointCount, 0);  // the blank
  for (int code = 33; code <= 126; ++code) EXPECT_GT(font.glyphs[static_cast<std::size_t>(code - 32)].pointCount, 0) << code;
  // All digits have the same advance, so numbers line up in columns.
  for (char d = '0'; d <= '9'; ++d) {
    const graphics::StrokeGlyph& g = font.glyphs[static_cast<std::size_t>(d - 32)];
    EXPECT_EQ(g.right - g.left, 20) << d;
  }
}

// The generator itself, on small hand-made fonts: a PSF with its Unicode
// table in another order than code page 437, and a Hershey file whose
// glyph for "!" goes on over a second line.
TEST(FontGenerator, MapsGlyphsByUnicodeAndReadsGlyphsOverLineEnds) {
  TempDir dir;
  std::string psf = {0x36, 0x04, 0x02, 0x08};  // 256 glyphs of 8 rows, Unicode table
  for (int g = 0; g < 256; ++g) psf.append(8, static_cast<char>(g));  // glyph g: every row holds g
  auto entry = [](char32_t c) { return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)}; };
  std::string table;
  for (int g = 0; g < 256; ++g) {
    // Glyph g stands for ASCII 255 - g in the printable range, and glyph 7
    // also for the full block (code page 437 code 0xDB).
    if (255 - g >= 32 && 255 - g <= 126) table += entry(static_cast<char32_t>(255 - g));
    if (g == 7) table += entry(0x2588) + entry(0xFFFE) + entry(0x41) + entry(0x301);  // and a sequence
    table += entry(0xFFFF);
  }
  dir.write("f.psf", psf + table);

  std::string jhf;
  char line[16];
  for (int code = 32; code <= 127; ++code) {
    std::snprintf(line, sizeof line, "%5d%3d", code, code == '!' ? 5 : 2);
    jhf += line;
    jhf += code == '!' ? "MWRFRT R\nRY\n" : "JZRR\n";
  }
  dir.write("f.jhf", jhf);

  const std::string command = std::string("\"") + KELO_BINARY_DIR + "/bin/kelo_fontgen\" f.psf f.jhf out.cpp 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string out = dir.read("out.cpp");
  EXPECT_NE(out.find("{{0xBE, 0xBE, 0xBE, 0xBE, 0xBE, 0xBE, 0xBE, 0xBE}},  // 65"), std::string::npos);  // 'A' = glyph 190
  EXPECT_NE(out.find("{{0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07}},  // 219"), std::string::npos);
  EXPECT_NE(out.find("{0, -12}, {0, 2}, {-128, 0}, {0, 7},"), std::string::npos);  // "!" whole
  EXPECT_NE(out.find("{-5, 5, 1, 4},  // 33"), std::string::npos);
  EXPECT_NE(out.find("{-8, 8, 5, 1},  // 34"), std::string::npos);  // the glyph after it in step

  // Without a glyph for a printable character it refuses.
  dir.write("f.psf", psf + std::string(256 * 2, '\xFF'));
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace kelo::test
