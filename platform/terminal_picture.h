// Shows the graphics screen on the terminal: connects the terminal console's
// picture hook to the picture renderer.
#pragma once

namespace kelo::platform {

class TerminalConsole;

// Detects once what the terminal can show (DetectPictureMode) and installs
// the painter and eraser on `console`. Called when the display is opened.
void InstallTerminalPictures(TerminalConsole& console);

}  // namespace kelo::platform
