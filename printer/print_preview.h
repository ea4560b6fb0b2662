// Print preview: what a dot-matrix ESC/P printer would put on paper for the
// bytes the program sends to its printer (kelo.prn), page by page.
//
// The pages are drawn at the printer's resolution: 240 dots per inch across
// (the finest bit-image density) and 216 per inch down (the unit of line
// spacing), on continuous paper 8 inches wide (80 columns of pica) and 11
// inches long. A pin of the head is 1/72 inch, three rows, high; a bit-image
// column of density D dots per inch is 240 / D pixels wide. Text is drawn in
// the built-in 8 x 8 bitmap font in the character cell of the pitch in use.
//
// Understood: ESC @ (reset), ESC 0 / 1 / 2 / 3 n / A n (line spacing), ESC J n
// (feed), ESC K / L / Y / Z and ESC * m (bit images, m 0 to 7), ESC G / H
// (double strike), ESC E / F (emphasised), ESC SI, SI and DC2 (condensed),
// ESC SO, SO, DC4 and ESC W n (double width), ESC M / P (12 / 10 pitch), CR,
// LF, FF, BS, HT, printable bytes (code page 437). Any other escape sequence
// or control code is reported, once per kind with the offset of its first
// occurrence, and skipped (its command byte only), not guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

inline constexpr int kPreviewDotsPerInchX = 240;
inline constexpr int kPreviewDotsPerInchY = 216;
inline constexpr int kPreviewPageWidth = 8 * kPreviewDotsPerInchX;    // 1920
inline constexpr int kPreviewPageHeight = 11 * kPreviewDotsPerInchY;  // 2376
// Pages past this many are not drawn; a notice says so.
inline constexpr int kPreviewMaxPages = 2000;

// One page: `width` x `height` pixels, 1 for ink. `dots` is empty for a page
// with nothing on it.
struct PreviewPage {
  int width = kPreviewPageWidth;
  int height = kPreviewPageHeight;
  std::vector<std::uint8_t> dots;
  // Where in the printer bytes the page ended (for progress reports).
  std::size_t endOffset = 0;

  bool ink(int x, int y) const {
    return !dots.empty() && x >= 0 && y >= 0 && x < width && y < height &&
           dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  }
};

struct PreviewNotice {
  std::size_t offset = 0;
  std::string text;
};

// Reads the printer bytes and hands each finished page, numbered from 1, to
// `page`; returning false from it stops the reading. A form feed ends a
// page; printing past the foot of a page goes on on the next one; the bytes
// after the last form feed make a last page when they put anything on it.
// Returns the notices (unknown sequences, a bit image cut short, text past
// the right edge, too many pages), each kind once.
std::vector<PreviewNotice> RenderPrinterBytes(std::string_view bytes,
                                              const std::function<bool(const PreviewPage&, int number)>& page);

// "out.png" and page 2 give "out-2.png"; a name without ".png" gets it.
std::string PreviewPageName(const std::string& base, int number);

}  // namespace kelo
