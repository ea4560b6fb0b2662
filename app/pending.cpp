/*
 * Each function returns a fixed result or does nothing, whatever path it is given.
 */
#include "app/pending.h"

namespace kelo {

std::unique_ptr<Menu> LoadMenuFile(const std::string&) { return nullptr; }
std::optional<std::string> FindMenuFile() { return std::nullopt; }
bool RegisterGraphicsResources() { return true; }
void OpenPrinterDevice(const std::string&) {}

}  // namespace kelo
