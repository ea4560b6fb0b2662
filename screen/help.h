// The help viewer: a help text file shown a page at a time in a framed
// window.
#pragma once

#include <string>

namespace kelo {

// Shows the help file `name` from `startDirectory` (the directory the program
// started in; or else the installed data directory) and returns with the
// screen as it was.
void ShowHelp(const std::string& name, const std::string& startDirectory);

}  // namespace kelo
