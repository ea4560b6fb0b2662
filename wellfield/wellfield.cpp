#include "wellfield/wellfield.h"

#include <algorithm>

#include "graph/graph_data.h"
#include "screen/field.h"
#include "screen/screen.h"

namespace kelo {

WellField wellField;

void ClearPumpingWells() {
  for (auto& well : wellField.pumpingWells) well = PumpingWell{};
}

void ClearObservationPoints(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kMaxObservationPoints);
  for (int slot = first; slot <= last; ++slot) wellField.observationPoint(slot) = ObservationPoint{};
}

void ResetWellField() {
  WellField& f = wellField;
  ClearPumpingWells();
  ClearObservationPoints(1, kMaxObservationPoints);
  f.pumpingWellCount = 0;
  f.observationPointCount = 0;
  f.observationLayout = ObservationLayout::Unset;
  f.grid = GridSpec{};
  f.stepCount = 1;
  f.stepDays = 1.0;
  f.stepMinutes = 1440.0;
  f.aquiferType = AquiferType::None;
  f.aquifer = AquiferProperties{};
  f.mainFileName = "None";
  SetCursorVisible(false);
  LastFieldExit = 0;
  f.graphFileName = "None";
  if (graphData.loaded) ReleaseGraphData();
  f.yReversed = true;
  f.zElevation = 0;
}

}  // namespace kelo
