// The run loop shared by every output of a simulation: for each time step,
// for each observation point of a range, the drawdown of every pumping well
// (the kernel's prepared field), their total and, for an unconfined aquifer,
// the water-table correction, each handed to the output the moment it is
// known. Nothing of a run is kept.
//
// Every output takes its values from the one fast path of the kernel
// (PreparedWellField::WellDrawdowns, added in list order), so the screen,
// the report and the files show the same numbers.
//
// An output is a class with
//   static constexpr bool kPerWell;           // wants each well's drawdown
//   bool step(double time);                   // a time step begins
//   bool point(const ObservationPoint&);      // a point begins
//   void invalid();                           // the aquifer data failed here
//   bool well(const PumpingWell&, double s);  // kPerWell only, in list order
//   bool total(double s);
//   bool waterTable(const WaterTableResult&); // unconfined only
//   bool endPoint();
//   bool endStep();
//   RunEnd stopped() const;                   // why a call above said false
// Every call but invalid() returns false to end the run at once.
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "simulation/kernel.h"
#include "wellfield/wellfield.h"

namespace kelo {

enum class RunEnd {
  Completed,
  Stopped,         // by the user (a key on the screen)
  InvalidAquifer,  // the run's failure flag
  WriteFailed,     // the file or the printer did not take the output
};

inline constexpr std::string_view kInvalidAquiferText = "Invalid Aquifer Data-Please check for zeros";

// The aquifer as the kernel sees it in a run.
struct RunAquifer {
  double transmissivity = 0;  // T; K * b for an unconfined aquifer
  double storage = 0;
  double thickness = 0;  // b, unconfined only
  bool unconfined = false;
  // False when every drawdown would fail: T of 0 (for an unconfined aquifer
  // K or b of 0), and, since a hand-edited project file can carry them, a
  // negative or non-finite T, K or b.
  bool valid = false;
};

inline RunAquifer AquiferOfRun(const WellField& field) {
  RunAquifer a;
  a.storage = field.aquifer.storage;
  if (field.aquiferType == AquiferType::Unconfined) {
    const double k = field.aquifer.conductivity;
    a.unconfined = true;
    a.thickness = field.aquifer.thickness;
    a.transmissivity = k * a.thickness;
    a.valid = k >= 0 && a.thickness >= 0 && std::isfinite(a.transmissivity) && a.transmissivity != 0;
  } else {
    a.transmissivity = field.aquifer.transmissivity;
    a.valid = std::isfinite(a.transmissivity) && a.transmissivity > 0;
  }
  return a;
}

// Which time steps and points a run covers (1-based, inclusive). Time is
// accumulated by adding stepDays once a step from the first step on, so a
// run that reports only step k still reaches it by k additions.
struct RunRange {
  int firstPoint = 1;
  int lastPoint = 0;
  int firstStep = 1;
  int lastStep = 0;
};

inline RunRange WholeRun(const WellField& field) {
  return RunRange{1, std::min(field.observationPointCount, kMaxObservationPoints), 1, field.stepCount};
}

template <class Output>
RunEnd RunDrawdown(const WellField& field, const RunRange& range, Output& out) {
  const RunAquifer aquifer = AquiferOfRun(field);
  PreparedWellField prepared(aquifer.transmissivity, aquifer.storage);
  for (int w = 1; w <= field.pumpingWellCount && w <= PreparedWellField::kCapacity; ++w) {
    const PumpingWell& well = field.pumpingWell(w);
    prepared.AddWell(well.x, well.y, well.discharge, well.daysBefore);
  }
  const int wells = prepared.wellCount();
  double contributions[PreparedWellField::kCapacity];
  double time = 0;
  for (int k = 1; k <= range.lastStep; ++k) {
    time += field.stepDays;
    if (k < range.firstStep) continue;
    if (!out.step(time)) return out.stopped();
    for (int p = range.firstPoint; p <= range.lastPoint; ++p) {
      const ObservationPoint& point = field.observationPoint(p);
      if (!out.point(point)) return out.stopped();
      // Everything of the point is computed before any of it is shown, so
      // that no infinity or NaN (a tiny T with no storage, two such wells of
      // opposite discharge) is ever shown: such a point is invalid data.
      bool ok = aquifer.valid && prepared.WellDrawdowns(point.x, point.y, time, contributions);
      double total = 0;
      for (int i = 0; ok && i < wells; ++i) {
        ok = std::isfinite(contributions[i]);
        total += contributions[i];
      }
      ok = ok && std::isfinite(total);
      WaterTableResult corrected;
      if (ok && aquifer.unconfined) {
        corrected = WaterTableDrawdown(total, aquifer.thickness);
        ok = std::isfinite(corrected.drawdown);
      }
      if (!ok) {
        out.invalid();
        return RunEnd::InvalidAquifer;
      }
      if constexpr (Output::kPerWell) {
        for (int i = 0; i < wells; ++i) {
          if (!out.well(field.pumpingWell(i + 1), contributions[i])) return out.stopped();
        }
      }
      if (!out.total(total)) return out.stopped();
      if (aquifer.unconfined && !out.waterTable(corrected)) return out.stopped();
      if (!out.endPoint()) return out.stopped();
    }
    if (!out.endStep()) return out.stopped();
  }
  return RunEnd::Completed;
}

}  // namespace kelo
