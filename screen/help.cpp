#include "screen/help.h"

namespace kelo {

void ShowHelp(const std::string&) {
  // The help viewer comes with the help files.
}

}  // namespace kelo
