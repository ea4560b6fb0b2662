/*
 * Draws a busy test picture on the fixture's screen, saves it as a PNG and reads the file back
 * with libpng to compare it pixel by pixel with the colours the screen shows. The same picture
 * encoded in memory must give the very bytes that are written to disk. A separate test passes a
 * plain array of ink flags through the monochrome encoder and checks the grey values that libpng
 * decodes. The picture files go to KELO_BINARY_DIR, so that directory must be writable.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "graphics/png.h"

namespace kelo::test {
namespace {

using graphics::HorizontalJustify;
using graphics::LineStyle;
using graphics::TextDirection;
using graphics::VerticalJustify;

// A picture that uses every drawing operation, laid out like a graph.
void DrawTestPicture(graphics::GraphicsScreen& s) {
  // These are the last coordinates, not the sizes: 639 and 479 on a screen of 640 by 480.
  const int maxX = s.maxX(), maxY = s.maxY();
  s.setBackground(1);
  s.setColour(14);
  s.rectangle(0, 0, maxX, maxY);
  s.rectangle(60, 30, maxX - 20, maxY - 50);

  s.setColour(7);
  s.setLineStyle(LineStyle::Dotted);
  const double w = maxX - 80, h = maxY - 80;
  for (int i = 1; i <= 14; ++i) {
    // Rounding the whole offset instead of adding a rounded step keeps the error of each line
    // within half a pixel. With maxX 639, w is 559 and the lines run from x = 97 (i = 1) to x =
    // 582 (i = 14).
    const int x = 60 + static_cast<int>(std::lround(w / 15 * i));
    s.line(x, maxY - 45, x, 30);
  }
  for (int i = 1; i <= 10; ++i) {
    const int y = (maxY - 50) - static_cast<int>(std::lround(h / 11 * i));
    s.line(57, y, maxX - 20, y);
  }
  s.setLineStyle(LineStyle::Solid);

  s.setColour(15);
  const std::string title = "Stroked numbers, bitmap text, lines: test picture";
  // Centred by hand at 8 pixels a character: 49 characters take 392 pixels, so the title starts at
  // (639 - 392) / 2 = 123.
  s.text((maxX - 8 * static_cast<int>(title.size())) / 2, 2, title);
  const std::string timeTitle = "Time (days) x 10";
  s.text((maxX - 8 * static_cast<int>(timeTitle.size())) / 2, maxY - 12, timeTitle);
  s.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Vertical, 1);
  s.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
  const std::string drawdownTitle = "DrawDown (ft) x 1";
  s.text(5, (maxY - 8 * static_cast<int>(drawdownTitle.size())) / 2, drawdownTitle);

  s.setTextStyle(graphics::kSmallFontNumber, TextDirection::Horizontal, 4);
  s.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  char number[16];
  for (int i = 0; i <= 15; ++i) {
    // The second label is replaced by a negative number, so that a minus sign is drawn too. The
    // others follow 10 * i / 15, such as 1.33 for i = 2.
    std::snprintf(number, sizeof number, "%.2f", i == 1 ? -3.25 : 10.0 * i / 15);
    s.text(60 + static_cast<int>(std::lround(w / 15 * i)), maxY - 40, number);
  }
  for (int i = 0; i <= 11; ++i) {
    std::snprintf(number, sizeof number, "%.2f", 0.25 * i);
    s.text(40, 30 + static_cast<int>(std::lround(h / 11 * i)), number);
  }

  // A curve, and one line that runs off the screen.
  s.setColour(12);
  int lastX = 60, lastY = 30;
  for (int i = 1; i <= 40; ++i) {
    // The curve falls quickly and then levels out: y is 282 at i = 8 and 426 at i = 40, just above
    // the frame's lower edge at 429.
    const int x = 60 + i * 14, y = 30 + static_cast<int>(std::lround(399 * (1 - std::exp(-i / 8.0))));
    s.line(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
  }
  s.setColour(10);
  // With a slope of 5/6 the line crosses y = 479 near x = 635, so it leaves through the bottom
  // edge shortly before the right one.
  s.line(300, 200, 900, 700);

  // The sixteen colours (colour 0 shows as the background), bigger bitmap
  // text, stroked text in other sizes and upward, and right justification.
  for (int c = 0; c < 16; ++c) {
    s.setColour(c);
    // Integer division makes k / 2 run from 0 to 4, so the squares shrink from 14 to 6 pixels a
    // side around one centre.
    for (int k = 0; k < 10; ++k) s.rectangle(330 + c * 16 + k / 2, 60 + k / 2, 343 + c * 16 - k / 2, 73 - k / 2);
  }
  s.setColour(11);
  s.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 2);
  s.setTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  s.text(80, 90, "Size 2 \xDB\xB1\xC4\xB3");
  s.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 4);
  s.text(80, 120, "Kelo 4");
  s.setColour(13);
  s.setTextStyle(graphics::kSmallFontNumber, TextDirection::Horizontal, 8);
  s.setTextJustify(HorizontalJustify::Right, VerticalJustify::Bottom);
  s.text(maxX - 30, 230, "Small font 8");
  s.setTextStyle(graphics::kSmallFontNumber, TextDirection::Vertical, 6);
  s.setTextJustify(HorizontalJustify::Left, VerticalJustify::Bottom);
  s.text(560, 400, "Upward 6");
  s.setColour(248);  // draws as 8
  s.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 1);
  s.text(80, 170, "Colour 248 draws as 8");
}

TEST_F(GraphicsTest, PngHoldsThePictureAsShown) {
  DrawTestPicture(screen());
  const std::string path = std::string(KELO_BINARY_DIR) + "/test-picture.png";
  ASSERT_TRUE(graphics::WritePng(screen(), path));

  png_image image;
  // libpng's simplified interface needs the structure zeroed and its version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  // The format must be chosen before PNG_IMAGE_SIZE is used, because the buffer size depends on
  // the bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Mismatches are counted, so a bad picture gives one failure instead of up to 307,200.
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t expected = graphics::kPalette[static_cast<std::size_t>(screen().shownColour(x, y))];
      const png_byte* p = &rgb[static_cast<std::size_t>((y * 640 + x) * 3)];
      // The palette packs a colour with red in the highest of its three bytes, so the RGB bytes
      // are joined in that order.
      const std::uint32_t got = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      if (got != expected) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(screen().shownColour(320, 240), 1);  // the background shows through colour 0

  EXPECT_FALSE(graphics::WritePng(screen(), std::string(KELO_BINARY_DIR) + "/no/such/directory/x.png"));
}

// The picture in `bytes` read back in `format`; empty when it is no PNG.
std::vector<png_byte> ReadPng(const std::string& bytes, png_uint_32 format, png_uint_32& width, png_uint_32& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = format;
  // The sizes are set once the header has been read, even if decoding the pixels then fails. When
  // the header is refused they keep the caller's values.
  width = image.width;
  height = image.height;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

TEST_F(GraphicsTest, EncodedPngIsTheWrittenFile) {
  DrawTestPicture(screen());
  const std::string path = std::string(KELO_BINARY_DIR) + "/test-picture-encoded.png";
  ASSERT_TRUE(graphics::WritePng(screen(), path));
  std::string written;
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    // The byte count from fread is passed on, so zero bytes inside the PNG are kept and the last
    // short block is not padded.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) written.append(buffer, n);
    std::fclose(f);
  }
  EXPECT_EQ(graphics::EncodePng(screen()), written);
}

TEST(MonochromePngTest, InkIsBlackOnWhite) {
  std::vector<std::uint8_t> ink(13 * 5, 0);
  // Marks both ends of the first row and x = 7 in the last row, index 4 * 13 + 7 = 59. A mix-up of
  // rows and columns would move these.
  ink[0] = ink[12] = ink[4 * 13 + 7] = 1;
  png_uint_32 width = 0, height = 0;
  const auto grey = ReadPng(graphics::EncodeMonochromePng(13, 5, ink, 240, 216), PNG_FORMAT_GRAY, width, height);
  ASSERT_EQ(grey.size(), ink.size());
  EXPECT_EQ(width, 13u);
  EXPECT_EQ(height, 5u);
  for (std::size_t i = 0; i < ink.size(); ++i) EXPECT_EQ(grey[i], ink[i] ? 0 : 255) << i;
  // No ink at all is a white picture; a wrong size is no picture.
  const auto white = ReadPng(graphics::EncodeMonochromePng(9, 2, {}, 240, 216), PNG_FORMAT_GRAY, width, height);
  EXPECT_EQ(white, std::vector<png_byte>(18, 255));
  // The array holds 65 flags, but 9 by 3 pixels need 27.
  EXPECT_EQ(graphics::EncodeMonochromePng(9, 3, ink, 240, 216), "");
}

}  // namespace
}  // namespace kelo::test
