#include "app/pending.h"

namespace kelo {

WellField wellField;
void ResetWellField() { wellField = WellField{}; }
bool RegisterGraphicsResources() { return true; }
void OpenPrinterDevice(const std::string&) {}

}  // namespace kelo
