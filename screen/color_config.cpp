#include "screen/color_config.h"

namespace kelo {

std::string colorConfigPath;

// Until the configuration file is read the default set stays in use, and the
// utilities change nothing.
void LoadColorConfiguration() {}
void ColorUtility() {}
bool GraphColorUtility() { return true; }

}  // namespace kelo
