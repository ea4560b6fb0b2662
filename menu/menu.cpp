/*
 * Gives the table of menu depths its starting state: each entry takes its frame style and
 * orientation from two parallel arrays, and its saved content is emptied.
 */
#include "menu/menu.h"

namespace kelo {

std::array<MenuLevelEntry, kMenuLevels> menuLevels;

void ResetMenuLevels() {
  static constexpr FrameStyle frames[kMenuLevels] = {FrameStyle::MenuFrame, FrameStyle::PullDownFrame,
                                                     FrameStyle::MenuFrame, FrameStyle::MenuFrame,
                                                     FrameStyle::MenuFrame};
  static constexpr Orientation orientations[kMenuLevels] = {Orientation::Horizontal, Orientation::Vertical,
                                                            Orientation::Vertical, Orientation::Vertical,
                                                            Orientation::Horizontal};
  // Index i stands for level i + 1: index 1 gives level 2 the PullDownFrame and the Vertical
  // orientation.
  for (int i = 0; i < kMenuLevels; ++i) {
    menuLevels[static_cast<std::size_t>(i)].frame = frames[i];
    menuLevels[static_cast<std::size_t>(i)].orientation = orientations[i];
    menuLevels[static_cast<std::size_t>(i)].saved.clear();
  }
}

}  // namespace kelo
