#include "screen/file_picker.h"

namespace kelo {

// Stand-in until the picker dialog is built: every request is cancelled.
void PickFile(std::string_view, bool, std::string& name, bool& cancelled) {
  name.clear();
  cancelled = true;
}

}  // namespace kelo
