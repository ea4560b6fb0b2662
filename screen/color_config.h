// The colour configuration file and the two colour utilities.
#pragma once

#include <string>

namespace kelo {

// The configuration file, kelo.sys in the start directory.
extern std::string colorConfigPath;

// Start-up: the scheme in use from the configuration file.
void LoadColorConfiguration();
// The text colour utility, inside the full-screen window its caller opened.
void ColorUtility();
// The graph colour screen; true when the graphics screen could not be opened.
bool GraphColorUtility();

}  // namespace kelo
