// Stand-ins for modules that are being built on other branches; removed when
// those land.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "menu/menu.h"

namespace kelo {

enum class AquiferType { None = 0, Confined = 1, Unconfined = 2 };
struct WellField {
  int pumpingWellCount = 0;
  int observationPointCount = 0;
  AquiferType aquiferType = AquiferType::None;
  std::string mainFileName = "None";
  std::string graphFileName = "None";
  bool yReversed = true;
};
extern WellField wellField;
void ResetWellField();


}  // namespace kelo
