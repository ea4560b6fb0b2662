// Stand-ins for modules that are being built on other branches; removed when
// those land.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "menu/menu.h"

namespace kelo {

std::unique_ptr<Menu> LoadMenuFile(const std::string& path);
std::optional<std::string> FindMenuFile();

bool RegisterGraphicsResources();
void OpenPrinterDevice(const std::string& startDirectory);

}  // namespace kelo
