// The well field: the one project the program holds in memory. The pumping
// wells, the observation points (typed observation wells or the cells of a
// generated grid), the grid, the aquifer, the time stepping, the project and
// graph files in use and a few settings. The editors change it directly, the
// runs read it, the project file saves and loads it, the status panel shows it.
//
// Units: feet, days, US gallons per minute, GPD/ft (transmissivity), GPD/sq ft
// (hydraulic conductivity); storage coefficient and specific yield have none.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelo {

inline constexpr int kMaxPumpingWells = 100;
inline constexpr int kMaxObservationPoints = 2000;

// Bounded texts: a longer value is cut to the maximum (CutText).
inline constexpr std::size_t kWellNameLength = 10;   // well and point names
inline constexpr std::size_t kWellNameTyped = 7;     // what the editors let the user type
inline constexpr std::size_t kFileNameLength = 255;  // mainFileName, graphFileName

// The name of a blank slot.
inline constexpr std::string_view kBlankName = " ";

inline std::string CutText(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, maxLength));
}

struct PumpingWell {
  double x = 0;           // ft
  double y = 0;           // ft
  double discharge = 0;   // gpm; negative for injection
  double daysBefore = 0;  // days pumped before the simulation starts; may be negative
  std::string name{kBlankName};  // "Well Id", at most kWellNameLength
};

struct ObservationPoint {
  double x = 0;  // ft
  double y = 0;  // ft
  std::string name{kBlankName};  // at most kWellNameLength; grid cells "Grid# n"
};

// The rectangular grid of observation points; all 0 when none is defined.
struct GridSpec {
  int columns = 0;          // cells along X
  int rows = 0;             // cells along Y
  double spacingX = 0;      // ft
  double spacingY = 0;      // ft
  double firstCellX = 0;    // ft
  double firstCellY = 0;    // ft
  friend bool operator==(const GridSpec&, const GridSpec&) = default;
};

enum class AquiferType { None = 0, Confined = 1, Unconfined = 2 };

struct AquiferProperties {
  double transmissivity = 0;  // T, GPD/ft; for an unconfined aquifer the run stores K * b here
  double storage = 0;         // storage coefficient (confined) or specific yield (unconfined)
  double thickness = 0;       // saturated thickness b, ft (unconfined)
  double conductivity = 0;    // hydraulic conductivity K, GPD/sq ft (unconfined)
  friend bool operator==(const AquiferProperties&, const AquiferProperties&) = default;
};

// What the observation points are. Only Grid against the other two is ever
// acted on (the project file writes "Grid" or "Random").
enum class ObservationLayout { Grid = 0, Random = 1, Unset = 2 };

struct WellField {
  // Slots 1 to pumpingWellCount are in use; slots above the count are
  // outside the project and their contents undefined.
  std::array<PumpingWell, kMaxPumpingWells> pumpingWells;
  int pumpingWellCount = 0;
  ObservationLayout observationLayout = ObservationLayout::Unset;
  int observationPointCount = 0;
  GridSpec grid;
  double stepDays = 1.0;        // length of a time step, days
  double stepMinutes = 1440.0;  // always stepDays * 1440
  int stepCount = 1;            // time steps of a run, 1 to 100
  AquiferType aquiferType = AquiferType::None;
  AquiferProperties aquifer;
  int zElevation = 0;  // elevation the X,Y,Z file subtracts drawdowns from, 0 to 32767
  // Slots 1 to observationPointCount are in use.
  std::array<ObservationPoint, kMaxObservationPoints> observationPoints;
  std::string mainFileName = "None";   // project file last saved or loaded
  std::string graphFileName = "None";  // graph file in use
  bool yReversed = true;               // smallest drawdown at the bottom of graphs

  // Slots numbered from 1. A slot outside 1..capacity throws std::out_of_range.
  PumpingWell& pumpingWell(int slot) { return pumpingWells.at(static_cast<std::size_t>(slot - 1)); }
  const PumpingWell& pumpingWell(int slot) const { return pumpingWells.at(static_cast<std::size_t>(slot - 1)); }
  ObservationPoint& observationPoint(int slot) {
    return observationPoints.at(static_cast<std::size_t>(slot - 1));
  }
  const ObservationPoint& observationPoint(int slot) const {
    return observationPoints.at(static_cast<std::size_t>(slot - 1));
  }
};

// `field` back to its state at start-up: every value the member
// initialisers above give. Touches nothing but the well field; the program's
// reset with its screen and graph side (ResetWellField) is app/reset.h.
void ResetWellFieldData(WellField& field);

// All 100 pumping-well slots blank; pumpingWellCount is the caller's.
void ClearPumpingWells(WellField& field);

// Observation-point slots first to last (inclusive, 1-based, kept within
// 1..2000) blank; nothing when first > last. The count and the layout are the
// caller's.
void ClearObservationPoints(WellField& field, int first, int last);

}  // namespace kelo
