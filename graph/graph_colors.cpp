/*
 * Edits the graph colours directly in the configuration's edited scheme, using the graphics screen
 * as the preview. Each pass of the loop redraws the bands from the scheme and then waits for one
 * key, so a change shows on the next pass. Up and Down choose a band, Left and Right step its
 * colour, and Home steps the background. Other keys go to EndsColorUtility, whose answer decides
 * whether the loop ends.
 */
#include "graph/graph_colors.h"

#include <string_view>

#include "graphics/graphics.h"
#include "platform/keys.h"
#include "screen/screen.h"

namespace kelo {

namespace {

// The graph colour screen: five bands for entries 13 to 17.
constexpr int kGraphBands = 5;
constexpr std::string_view kGraphLabels[kGraphBands] = {"Text Color", "Border Color", "Grid Color", "Draw Color",
                                                        "Plot Color"};

void DrawGraphColorScreen(graphics::GraphicsScreen& g, const ColorScheme& editedScheme, int selected) {
  const int maxX = g.maxX();
  // With maxY 479 a band is 95 rows high: the first frame spans rows 0 to 93, the second 95 to
  // 188.
  const int h = g.maxY() / kGraphBands;
  const int background = editedScheme[GraphBackground];
  g.clear();
  g.setBackground(background);
  g.setTextStyle(graphics::kBitmapFontNumber, graphics::TextDirection::Horizontal, 4);
  for (int i = 1; i <= kGraphBands; ++i) {
    // Here i counts from 1 after GraphBackground, while the key loop counts from 0 after
    // GraphTextColor; both must reach the same entry, in label order.
    g.setColour(editedScheme.entry[static_cast<std::size_t>(GraphBackground + i)]);
    g.rectangle(0, (i - 1) * h, maxX, i * h - 2);
    g.text(20, (i - 1) * h + h / 2, kGraphLabels[i - 1]);
    g.setColour(background + 2);
    if (i - 1 == selected) g.text(maxX - 60, (i - 1) * h + 25, "*");
  }
}

}  // namespace

bool GraphColorUtility(ColorConfig& config, graphics::GraphicsLibrary& graphics) {
  ColorScheme& editedScheme = config.editedScheme;
  int driver = graphics::kDetectAdapter, mode = 0;
  if (graphics.open(driver, mode) != graphics::GraphicsResult::Ok) return true;
  graphics::GraphicsScreen& g = graphics.screen();
  const int maxColour = g.maxColour();
  // Wraps past the highest colour: with maxColour 15, 14 becomes 15 and 15 becomes 0.
  auto up = [&](std::uint8_t& v) { v = v + 1 > maxColour ? 0 : static_cast<std::uint8_t>(v + 1); };
  int selected = 0;
  for (bool done = false; !done;) {
    DrawGraphColorScreen(g, editedScheme, selected);
    std::uint8_t& entry = editedScheme.entry[static_cast<std::size_t>(GraphTextColor + selected)];
    const Key key = ReadKey();
    if (key == Key::Down) {
      selected = (selected + 1) % kGraphBands;
    } else if (key == Key::Up) {
      // Adding one less than the band count avoids a negative remainder: from band 0 this gives 4.
      selected = (selected + kGraphBands - 1) % kGraphBands;
    } else if (key == Key::Right) {
      up(entry);
    } else if (key == Key::Left) {
      entry = entry == 0 ? static_cast<std::uint8_t>(maxColour) : static_cast<std::uint8_t>(entry - 1);
    } else if (key == Key::Home) {
      up(editedScheme[GraphBackground]);
    } else {
      done = EndsColorUtility(config, key);
    }
  }
  graphics.close();
  return false;
}

}  // namespace kelo
