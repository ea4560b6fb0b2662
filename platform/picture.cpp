#include "platform/picture.h"

#include "platform/console.h"

#include <chafa.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <cstring>


extern char** environ;

namespace kelo::platform {

namespace {

// Cell size of the image in pixel modes when the terminal does not tell:
// 80 x 25 cells of 8 x 20 hold the 640 x 480 screen without scaling.
constexpr CellPixels kDefaultCell{8, 20};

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
using OwnedConfig = Owned<ChafaCanvasConfig, chafa_canvas_config_unref>;
using OwnedCanvas = Owned<ChafaCanvas, chafa_canvas_unref>;
using OwnedSymbolMap = Owned<ChafaSymbolMap, chafa_symbol_map_unref>;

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

// The escape sequences of each pixel mode come from a terminal known to
// have them; the mode itself was chosen from the real environment.
std::vector<std::string> EnvironmentOf(PictureMode mode) {
  switch (mode) {
    case PictureMode::Kitty: return {"TERM=xterm-kitty"};
    case PictureMode::Iterm2: return {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"};
    case PictureMode::Sixels: return {"TERM=mlterm"};
    case PictureMode::Symbols: break;
  }
  return {"TERM=xterm-256color"};
}

std::uint8_t NearestPcColour(std::uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t p = kPalette[static_cast<std::size_t>(c)];
    const long dr = static_cast<long>((rgb >> 16) & 0xFF) - static_cast<long>((p >> 16) & 0xFF);
    const long dg = static_cast<long>((rgb >> 8) & 0xFF) - static_cast<long>((p >> 8) & 0xFF);
    const long db = static_cast<long>(rgb & 0xFF) - static_cast<long>(p & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return static_cast<std::uint8_t>(best);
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

// What survives from one rendering to the next: the terminal's sequences
// and the buffer of RGBA pixels.
struct PictureRenderer::Chafa {
  ChafaTermInfo* termInfo = nullptr;
  std::vector<std::uint8_t> rgba;
  ~Chafa() {
    if (termInfo != nullptr) chafa_term_info_unref(termInfo);
  }
};

PictureRenderer::PictureRenderer(PictureMode mode) : mode_(mode), chafa_(std::make_unique<Chafa>()) {
  chafa_->termInfo = DetectTermInfo(EnvironmentOf(mode));
  if (mode_ == PictureMode::Kitty) removeBytes_ = "\x1b_Ga=d\x1b\\";
  if (mode_ != PictureMode::Symbols) removeBytes_ += "\x1b[2J";
}

PictureRenderer::~PictureRenderer() = default;

void PictureRenderer::setSymbolOptions(bool unicode, bool colours) {
  unicode_ = unicode;
  colours_ = colours;
}

void PictureRenderer::setCellPixels(CellPixels cell) { cell_ = cell; }

bool PictureRenderer::render(const PictureSource& screen, int columns, int rows) {
  if (columns < 1 || rows < 1 || chafa_->termInfo == nullptr) return false;

  // In pixel modes the image is cells x cell pixels. When that holds the
  // whole screen, the screen goes in at its top left corner, one pixel for
  // one, and the rest is background; only a smaller image is scaled down.
  const CellPixels cellSize = cell_.width > 0 && cell_.height > 0 ? cell_ : kDefaultCell;
  int width = PictureSource::kWidth, height = PictureSource::kHeight;
  if (mode_ != PictureMode::Symbols && columns * cellSize.width >= width && rows * cellSize.height >= height) {
    width = columns * cellSize.width;
    height = rows * cellSize.height;
    if (mode_ == PictureMode::Sixels) height -= height % 6;  // sixels come in bands of 6 rows
  }

  // The picture as shown: colour 0 in the background colour.
  std::array<std::uint32_t, 16> shown = kPalette;
  shown[0] = kPalette[static_cast<std::size_t>(screen.background())];
  auto rgbaOf = [](std::uint32_t rgb) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb), 0xFF};
  };
  chafa_->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = chafa_->rgba.data();
  const std::array<std::uint8_t, 4> padding = rgbaOf(shown[0]);
  const std::span<const std::uint8_t> pixels = screen.pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inside = x < PictureSource::kWidth && y < PictureSource::kHeight;
      const std::array<std::uint8_t, 4> px =
          inside ? rgbaOf(shown[pixels[static_cast<std::size_t>(y) * PictureSource::kWidth + static_cast<std::size_t>(x)] & 15])
                 : padding;
      out = std::copy(px.begin(), px.end(), out);
    }

  OwnedConfig config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.p, columns, rows);
  chafa_canvas_config_set_dither_mode(config.p, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config.p, FALSE);
  OwnedSymbolMap symbols(chafa_symbol_map_new());
  if (mode_ == PictureMode::Symbols) {
    chafa_canvas_config_set_pixel_mode(config.p, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_canvas_mode(config.p, colours_ ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_FGBG);
    chafa_symbol_map_add_by_tags(symbols.p, unicode_ ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                                     CHAFA_SYMBOL_TAG_SPACE)
                                                     : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(symbols.p, CHAFA_SYMBOL_TAG_WIDE);
    chafa_canvas_config_set_symbol_map(config.p, symbols.p);
  } else {
    chafa_canvas_config_set_pixel_mode(config.p, mode_ == PictureMode::Kitty    ? CHAFA_PIXEL_MODE_KITTY
                                                 : mode_ == PictureMode::Iterm2 ? CHAFA_PIXEL_MODE_ITERM2
                                                                                : CHAFA_PIXEL_MODE_SIXELS);
    // Sixels take the terminal's 16 colours, each PC colour the one of its
    // name as on the text page: chafa's own palette for sixels in true
    // colour is chosen from samples and loses the colour of thin lines.
    chafa_canvas_config_set_canvas_mode(config.p, mode_ == PictureMode::Sixels ? CHAFA_CANVAS_MODE_INDEXED_16
                                                                               : CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_cell_geometry(config.p, cellSize.width, cellSize.height);
  }

  OwnedCanvas canvas(chafa_canvas_new(config.p));
  if (canvas.p == nullptr) return false;
  chafa_canvas_draw_all_pixels(canvas.p, CHAFA_PIXEL_RGBA8_UNASSOCIATED, chafa_->rgba.data(), width, height, width * 4);

  columns_ = columns;
  rows_ = rows;
  cells_.clear();
  imageBytes_.clear();
  if (mode_ == PictureMode::Symbols) {
    cells_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) {
        SymbolCell& cell = cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
        const gunichar c = chafa_canvas_get_char_at(canvas.p, x, y);
        cell.symbol = static_cast<wchar_t>(c == 0 ? U' ' : c);
        EncodeUtf8(static_cast<char32_t>(cell.symbol), cell.utf8);
        gint fg = 0, bg = 0;
        chafa_canvas_get_colors_at(canvas.p, x, y, &fg, &bg);
        // Negative: no colour of its own (the two-colour mode), white on black.
        cell.fg = fg < 0 ? 0xFFFFFFu : static_cast<std::uint32_t>(fg) & 0xFFFFFFu;
        cell.bg = bg < 0 ? 0x000000u : static_cast<std::uint32_t>(bg) & 0xFFFFFFu;
        cell.fgColour = NearestPcColour(cell.fg);
        cell.bgColour = NearestPcColour(cell.bg);
      }
  } else {
    imageBytes_ = "\x1b[H";
    GString* printed = chafa_canvas_print(canvas.p, chafa_->termInfo);
    if (printed == nullptr) return false;
    imageBytes_.append(printed->str, printed->len);
    g_string_free(printed, TRUE);
  }
  return true;
}

std::vector<LabelCell> PlaceLabels(std::span<const PictureLabel> labels, int columns, int rows) {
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
      p.row = static_cast<int>(std::floor(middleY / cellHeight + p.length / 2.0 - 0.5));  // the bottom one
      p.rowStep = -1;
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
    std::vector<int> touched = touching(p);
    if (!touched.empty() && touching(other).empty() && inside(other.row, other.column)) {
      p = other;
      touched.clear();
    }
    if (!touched.empty()) {
      // The last of a run takes the place of those it touches, so that the
      // run shows its end.
      if (n + 1 < labels.size() && sameRun(label, labels[n + 1])) continue;
      for (int who : touched) {
        mark(places[static_cast<std::size_t>(who)], -1);
        places[static_cast<std::size_t>(who)].shown = false;
      }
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
