// The action codes of the program by name. Menu items and hot keys yield
// codes; the menu file writes them as numbers, so the enumerators keep those
// numbers.
#pragma once

#include <cstdint>

namespace kelo {

using ActionCode = std::uint8_t;

enum class Action : ActionCode {
  Quit = 0,
  OpenSubmenu = 1,
  Back = 2,
  EditPumpingWells = 3,
  NoDataAction4 = 4,  // codes with a route and nothing at its end
  EditTimeSteps = 5,
  EditConfinedAquifer = 6,
  EditUnconfinedAquifer = 7,
  EditObservationWells = 8,
  EditGrid = 9,
  NoDataAction10 = 10,
  NoDataAction11 = 11,
  LoadProject = 12,
  SaveProject = 13,
  RunStepwise = 16,  // results on the screen, a key after each value
  RunPrinted = 17,
  WriteXyzFile = 18,
  WriteTimeDrawdownFile = 19,
  ReadGraphFile = 20,
  NoGraphAction21 = 21,
  NoGraphAction22 = 22,
  ShowGraph = 23,
  PrintGraphDoubleDensity = 24,  // 24 to 28: one printer bit-image density each
  PrintGraphHighSpeed = 25,
  PrintGraphQuadruple = 26,
  PrintGraphCrtI = 27,
  PrintGraphCrtII = 28,
  ReverseY = 29,
  Help = 30,
  ColorUtility = 31,
  RunContinuous = 32,  // results on the screen until a key
  ClearAllData = 33,
  NoGraphAction34 = 34,
  NoGraphAction35 = 35,
  OperatingSystemShell = 40,
  ToggleHotKeyBox = 41,
  EnterZElevation = 43,
  GraphColorUtility = 50,
};

constexpr ActionCode CodeOf(Action action) { return static_cast<ActionCode>(action); }

}  // namespace kelo
