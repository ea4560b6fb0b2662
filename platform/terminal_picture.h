// Shows the graphics screen on the terminal: connects the terminal console's
// picture hook to the picture renderer.
#pragma once

#include "platform/terminal_query.h"

namespace kelo::platform {

class TerminalConsole;

// Installs the painter and eraser of the chosen mode (ChoosePictureMode,
// made once before the display is taken) on `console`. Called when the
// display is opened.
void InstallTerminalPictures(TerminalConsole& console, const PictureChoice& choice);

}  // namespace kelo::platform
