#include "platform/picture.h"

#include <chafa.h>
#include <png.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/console.h"

extern char** environ;

namespace kelo::platform {

namespace {

// Cell size of the image in pixel modes when the terminal does not tell:
// 80 x 24 cells of 8 x 20 hold the 640 x 480 screen without scaling.
constexpr CellPixels kDefaultCell{8, 20};

constexpr int kWidth = 640, kHeight = 480;  // PictureSource's size

// Owns a chafa object for the length of a scope.
template <typename T, void (*Unref)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* object) : p(object) {}
  ~Owned() {
    if (p != nullptr) Unref(p);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};
using OwnedTermInfo = Owned<ChafaTermInfo, chafa_term_info_unref>;

// chafa's detection for an environment given as "NAME=value" texts.
ChafaTermInfo* DetectTermInfo(const std::vector<std::string>& environment) {
  std::vector<gchar*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<gchar*>(entry.c_str()));
  envp.push_back(nullptr);
  return chafa_term_db_detect(chafa_term_db_get_default(), envp.data());
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
  return out;
}

void EncodeUtf8(char32_t c, char (&out)[5]) {
  std::memset(out, 0, sizeof out);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
  } else if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ---- Symbols

// The character of a cell's dots. Braille: bit (column + 2 * row) for
// 2 x 4 dots, as the patterns number them. Blocks and ASCII: bit
// (column + 2 * row) for 2 x 2 quadrants.
char32_t BrailleOf(unsigned dots) {
  static constexpr unsigned kBit[8] = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
  unsigned pattern = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (dots & (1u << i)) pattern |= kBit[i];
  return 0x2800 + pattern;
}

constexpr char32_t kQuadrants[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                     U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                     U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
constexpr char kAsciiQuadrants[17] = " ''-.|/+.\\|+_++#";

// Per cell and colour while drawing symbols: the weightiest ink, how many
// pixels of it, and which dots it touches.
struct CellInk {
  std::uint32_t weight = 0;
  std::uint32_t count = 0;
  std::uint8_t dots = 0;
};

// ---- Pixel modes

std::uint8_t Percent(std::uint32_t channel) { return static_cast<std::uint8_t>((channel * 100 + 127) / 255); }

// The picture as `width` x `height` shown colour numbers (0 to 15, colour 0
// already the background), the screen in the top left `pictureWidth` x
// `pictureHeight` of it, scaled down where that is smaller than the screen:
// each pixel of the image takes the weightiest ink of the screen's pixels
// it covers, text counting least, so that no line is lost.
void ShownImage(const PictureSource& screen, int width, int height, int pictureWidth, int pictureHeight,
                std::vector<std::uint8_t>& out) {
  const std::span<const std::uint8_t> pixels = screen.pixels();
  const std::span<const std::uint16_t> inks = screen.inks();
  const auto background = static_cast<std::uint8_t>(screen.background() & 15);
  out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
  const bool whole = pictureWidth == kWidth && pictureHeight == kHeight;
  for (int ty = 0; ty < pictureHeight; ++ty) {
    const int y0 = ty * kHeight / pictureHeight, y1 = std::max(y0 + 1, (ty + 1) * kHeight / pictureHeight);
    std::uint8_t* row = out.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(width);
    for (int tx = 0; tx < pictureWidth; ++tx) {
      const int x0 = tx * kWidth / pictureWidth, x1 = std::max(x0 + 1, (tx + 1) * kWidth / pictureWidth);
      if (whole) {
        const std::uint8_t c = pixels[static_cast<std::size_t>(ty) * kWidth + static_cast<std::size_t>(tx)] & 15;
        row[tx] = c == 0 ? background : c;
        continue;
      }
      std::uint32_t best = 0;
      std::uint8_t colour = background;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
          const std::uint8_t c = pixels[at] & 15;
          const std::uint8_t shown = c == 0 ? background : c;
          if (shown == background) continue;
          const std::uint32_t weight = (inks.empty() ? 0u : inks[at]) + 1u;
          if (weight > best) {
            best = weight;
            colour = shown;
          }
        }
      row[tx] = colour;
    }
  }
}

// A sixel image of the colour numbers, each colour register one of the 16
// colours. No graphics newline after the last band: the cursor stays on
// the image's last row.
std::string SixelImage(const std::vector<std::uint8_t>& shown, int width, int height) {
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  std::array<bool, 16> used{};
  for (std::uint8_t c : shown) used[c] = true;
  for (int c = 0; c < 16; ++c) {
    if (!used[static_cast<std::size_t>(c)]) continue;
    const std::uint32_t rgb = kPalette[static_cast<std::size_t>(c)];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(Percent(rgb >> 16)) + ";" +
           std::to_string(Percent((rgb >> 8) & 0xFF)) + ";" + std::to_string(Percent(rgb & 0xFF));
  }
  std::vector<std::uint8_t> masks(static_cast<std::size_t>(16) * static_cast<std::size_t>(width));
  for (int top = 0; top < height; top += 6) {
    std::fill(masks.begin(), masks.end(), std::uint8_t{0});
    std::array<bool, 16> inBand{};
    for (int dy = 0; dy < 6 && top + dy < height; ++dy) {
      const std::uint8_t* row = shown.data() + static_cast<std::size_t>(top + dy) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        masks[static_cast<std::size_t>(row[x]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] |=
            static_cast<std::uint8_t>(1u << dy);
        inBand[row[x]] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[static_cast<std::size_t>(c)]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += "#" + std::to_string(c);
      const std::uint8_t* mask = masks.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(width);
      int end = width;
      while (end > 0 && mask[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && mask[x + run] == mask[x]) ++run;
        const char ch = static_cast<char>('?' + mask[x]);
        if (run > 3)
          out += "!" + std::to_string(run) + ch;
        else
          out.append(static_cast<std::size_t>(run), ch);
        x += run;
      }
    }
    if (top + 6 < height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

// The colour numbers as a colour-mapped PNG in the 16 colours.
std::string PngImage(const std::vector<std::uint8_t>& shown, int width, int height) {
  std::array<png_byte, 3 * 16> colourMap{};
  for (std::size_t c = 0; c < 16; ++c) {
    colourMap[3 * c] = static_cast<png_byte>(kPalette[c] >> 16);
    colourMap[3 * c + 1] = static_cast<png_byte>(kPalette[c] >> 8);
    colourMap[3 * c + 2] = static_cast<png_byte>(kPalette[c]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  png_alloc_size_t size = 0;
  std::string out;
  if (png_image_write_get_memory_size(image, size, 0, shown.data(), width, colourMap.data()) && size > 0) {
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, shown.data(), width, colourMap.data())) size = 0;
    out.resize(size);
  }
  png_image_free(&image);
  return out;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// A kitty image, PNG in chunks of at most 4096 characters, image 1 in
// placement 1 (so a new one replaces it), no reply (q=2), the cursor left
// where it is (C=1).
std::string KittyImage(const std::string& png) {
  constexpr std::size_t kChunk = 4096;
  const std::string data = Base64(png);
  std::string out;
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += at == 0 ? "\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1," : "\x1b_G";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
    if (data.empty()) break;
  }
  return out;
}

// An iTerm2 inline image over `columns` x `rows` cells.
std::string Iterm2Image(const std::string& png, int columns, int rows) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(columns) +
         ";height=" + std::to_string(rows) + ";preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace

PictureMode DetectPictureMode() { return DetectPictureMode(ProcessEnvironment()); }

PictureMode DetectPictureMode(const std::vector<std::string>& environment) {
  // tmux passes no image through to the terminal around it.
  for (const std::string& entry : environment)
    if (entry.starts_with("TMUX=")) return PictureMode::Symbols;
  OwnedTermInfo info(DetectTermInfo(environment));
  if (info.p == nullptr) return PictureMode::Symbols;
  if (chafa_term_info_have_seq(info.p, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureMode::Kitty;
  if (chafa_term_info_have_seq(info.p, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureMode::Iterm2;
  if (chafa_term_info_have_seq(info.p, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureMode::Sixels;
  return PictureMode::Symbols;
}

CellPixels TerminalCellPixels(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

std::vector<SymbolCell> DrawSymbols(const PictureSource& screen, int columns, int rows, SymbolSet set) {
  std::vector<SymbolCell> cells;
  if (columns < 1 || rows < 1) return cells;
  const int dotRows = set == SymbolSet::Braille ? 4 : 2;
  const std::span<const std::uint8_t> pixels = screen.pixels();
  const std::span<const std::uint16_t> inks = screen.inks();
  const auto background = static_cast<std::uint8_t>(screen.background() & 15);

  // Which dot column and row of the whole picture each pixel falls in.
  std::vector<int> dotColumn(kWidth), dotRow(kHeight);
  for (int x = 0; x < kWidth; ++x) dotColumn[static_cast<std::size_t>(x)] = x * 2 * columns / kWidth;
  for (int y = 0; y < kHeight; ++y) dotRow[static_cast<std::size_t>(y)] = y * dotRows * rows / kHeight;

  std::vector<std::array<CellInk, 16>> ink(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int y = 0; y < kHeight; ++y) {
    const int dr = dotRow[static_cast<std::size_t>(y)];
    const std::size_t cellRow = static_cast<std::size_t>(dr / dotRows) * static_cast<std::size_t>(columns);
    const int bitRow = 2 * (dr % dotRows);
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
      const std::uint8_t c = pixels[at] & 15;
      const std::uint8_t shown = c == 0 ? background : c;
      if (shown == background) continue;  // the background is never ink
      const std::uint32_t weight = inks.empty() ? 1u : inks[at];
      if (weight == 0) continue;  // text, written as characters
      const int dc = dotColumn[static_cast<std::size_t>(x)];
      CellInk& cell = ink[cellRow + static_cast<std::size_t>(dc / 2)][shown];
      cell.weight = std::max(cell.weight, weight);
      ++cell.count;
      cell.dots = static_cast<std::uint8_t>(cell.dots | 1u << (bitRow + dc % 2));
    }
  }

  cells.resize(ink.size());
  for (std::size_t i = 0; i < ink.size(); ++i) {
    SymbolCell& cell = cells[i];
    cell.bgColour = background;
    cell.fgColour = background;
    int winner = -1;
    for (int c = 0; c < 16; ++c) {
      const CellInk& candidate = ink[i][static_cast<std::size_t>(c)];
      if (candidate.count == 0) continue;
      const CellInk* best = winner < 0 ? nullptr : &ink[i][static_cast<std::size_t>(winner)];
      if (best == nullptr || candidate.weight > best->weight ||
          (candidate.weight == best->weight && candidate.count > best->count))
        winner = c;
    }
    char32_t symbol = U' ';
    if (winner >= 0) {
      const unsigned dots = ink[i][static_cast<std::size_t>(winner)].dots;
      cell.fgColour = static_cast<std::uint8_t>(winner);
      switch (set) {
        case SymbolSet::Braille: symbol = BrailleOf(dots); break;
        case SymbolSet::Blocks: symbol = kQuadrants[dots & 15]; break;
        case SymbolSet::Ascii: symbol = static_cast<unsigned char>(kAsciiQuadrants[dots & 15]); break;
      }
    }
    cell.symbol = static_cast<wchar_t>(symbol);
    EncodeUtf8(symbol, cell.utf8);
  }
  return cells;
}

PictureRenderer::PictureRenderer(PictureMode mode) : mode_(mode) {
  if (mode_ == PictureMode::Kitty) removeBytes_ = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
  if (mode_ != PictureMode::Symbols) removeBytes_ += "\x1b[2J";
}

bool PictureRenderer::render(const PictureSource& screen, int columns, int rows) {
  if (columns < 1 || rows < 1) return false;
  columns_ = columns;
  rows_ = rows;
  cells_.clear();
  imageBytes_.clear();
  if (mode_ == PictureMode::Symbols) {
    cells_ = DrawSymbols(screen, columns, rows, symbolSet_);
    return true;
  }

  // The cells the image may cover: all of them for kitty, which leaves the
  // cursor alone; above the last row for the others, which put the cursor
  // on the row below the image.
  const CellPixels cell = cell_.width > 0 && cell_.height > 0 ? cell_ : kDefaultCell;
  const int imageRows = mode_ == PictureMode::Kitty || rows == 1 ? rows : rows - 1;
  int width = columns * cell.width, height = imageRows * cell.height;
  if (mode_ == PictureMode::Sixels && height >= 6) height -= height % 6;  // whole bands of 6 rows
  const double scale = std::min({1.0, static_cast<double>(width) / kWidth, static_cast<double>(height) / kHeight});
  const int pictureWidth = std::max(1, static_cast<int>(std::floor(kWidth * scale)));
  const int pictureHeight = std::max(1, static_cast<int>(std::floor(kHeight * scale)));
  ShownImage(screen, width, height, pictureWidth, pictureHeight, shown_);
  imageWidth_ = width;
  imageHeight_ = height;

  imageBytes_ = "\x1b[H";
  switch (mode_) {
    case PictureMode::Sixels: imageBytes_ += SixelImage(shown_, width, height); break;
    case PictureMode::Kitty: imageBytes_ += KittyImage(PngImage(shown_, width, height)); break;
    case PictureMode::Iterm2: imageBytes_ += Iterm2Image(PngImage(shown_, width, height), columns, imageRows); break;
    case PictureMode::Symbols: break;
  }
  return true;
}

std::vector<LabelCell> PlaceLabels(std::span<const PictureLabel> labels, int columns, int rows,
                                   std::span<const SymbolCell> beneath) {
  std::vector<LabelCell> out;
  if (columns <= 0 || rows <= 0) return out;
  const double cellWidth = static_cast<double>(PictureSource::kWidth) / columns;
  const double cellHeight = static_cast<double>(PictureSource::kHeight) / rows;
  // Where each label goes: its first cell and the step to the next one.
  struct Place {
    int row = 0, column = 0, rowStep = 0, columnStep = 0, length = 0;
    bool shown = false;
  };
  std::vector<Place> places(labels.size());
  std::vector<int> owner(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
  auto ownerAt = [&](int row, int column) -> int& {
    return owner[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  };
  auto inside = [&](int row, int column) { return row >= 0 && row < rows && column >= 0 && column < columns; };
  auto mark = [&](const Place& p, int who) {
    for (int i = 0; i < p.length; ++i)
      if (inside(p.row + p.rowStep * i, p.column + p.columnStep * i))
        ownerAt(p.row + p.rowStep * i, p.column + p.columnStep * i) = who;
  };
  // The labels a place would touch, the cells either end included.
  auto touching = [&](const Place& p) {
    std::vector<int> touched;
    for (int i = -1; i <= p.length; ++i) {
      const int r = p.row + p.rowStep * i, c = p.column + p.columnStep * i;
      if (inside(r, c) && ownerAt(r, c) >= 0 &&
          std::find(touched.begin(), touched.end(), ownerAt(r, c)) == touched.end())
        touched.push_back(ownerAt(r, c));
    }
    return touched;
  };
  // How many cells of the drawing beneath a place would cover.
  auto inked = [&](const Place& p) {
    int count = 0;
    if (beneath.size() != owner.size()) return count;
    for (int i = 0; i < p.length; ++i) {
      const int r = p.row + p.rowStep * i, c = p.column + p.columnStep * i;
      if (inside(r, c) &&
          beneath[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)].symbol != L' ')
        ++count;
    }
    return count;
  };
  // Labels of one run: the same direction and size, on one line or one
  // above the other (numbers along an axis).
  auto sameRun = [](const PictureLabel& a, const PictureLabel& b) {
    return a.vertical == b.vertical && a.height == b.height && a.width == b.width &&
           (a.top == b.top || a.left == b.left);
  };
  for (std::size_t n = 0; n < labels.size(); ++n) {
    const PictureLabel& label = labels[n];
    Place& p = places[n];
    p.length = static_cast<int>(std::min<std::size_t>(label.text.size(), 1000));
    if (p.length == 0) continue;
    const double middleX = label.left + label.width / 2.0, middleY = label.top + label.height / 2.0;
    // Across the text: the nearest line of cells, and the one next to it on
    // the side of the box's middle, should that line be taken.
    Place other = p;
    if (label.vertical) {
      const double across = middleX / cellWidth;
      p.column = static_cast<int>(std::floor(across));
      p.row = static_cast<int>(std::floor(middleY / cellHeight - p.length / 2.0 + 0.5));
      p.rowStep = 1;
      other = p;
      other.column += across - p.column < 0.5 ? -1 : 1;
    } else {
      const double across = middleY / cellHeight;
      p.row = static_cast<int>(std::floor(across));
      p.column = static_cast<int>(std::floor(middleX / cellWidth - p.length / 2.0 + 0.5));
      p.columnStep = 1;
      other = p;
      other.row += across - p.row < 0.5 ? -1 : 1;
    }
    // Blank cells first, the nearest line before the other; within a run
    // a label with no blank place is left out, which leaves room for the
    // next; a label on its own, or the last of a run, goes where it covers
    // the fewest cells of the drawing, taking the place of any labels it
    // touches there.
    std::vector<int> touched = touching(p);
    const bool otherInside = inside(other.row, other.column);
    const bool endsRun = n + 1 >= labels.size() || !sameRun(label, labels[n + 1]);
    if (touched.empty() && inked(p) == 0) {
    } else if (otherInside && touching(other).empty() && inked(other) == 0) {
      p = other;
      touched.clear();
    } else if (!endsRun) {
      continue;
    } else if (otherInside) {
      const std::vector<int> touchedThere = touching(other);
      if (std::pair(inked(other), touchedThere.size()) < std::pair(inked(p), touched.size())) {
        p = other;
        touched = touchedThere;
      }
    }
    for (int who : touched) {
      mark(places[static_cast<std::size_t>(who)], -1);
      places[static_cast<std::size_t>(who)].shown = false;
    }
    mark(p, static_cast<int>(n));
    p.shown = true;
  }
  for (std::size_t n = 0; n < labels.size(); ++n) {
    const Place& p = places[n];
    if (!p.shown) continue;
    for (int i = 0; i < p.length; ++i) {
      const int r = p.row + p.rowStep * i, c = p.column + p.columnStep * i;
      if (inside(r, c))
        out.push_back({r, c, static_cast<std::uint8_t>(labels[n].text[static_cast<std::size_t>(i)]), labels[n].colour});
    }
  }
  return out;
}

}  // namespace kelo::platform
