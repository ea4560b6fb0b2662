// Writes the demo project and its time-drawdown file:
//
//   make_demo [directory]      (default: the current directory)
//
// demo.kel  three pumping wells (one already pumping 10 days, one starting
//           4 days into the simulation) around a grid of 6 x 5 observation
//           points, a confined aquifer, 30 steps of half a day;
// demo.dat  the time-drawdown file of grid point "Grid# 15" of that project,
//           as a run writes it (15:5 time, a blank, 12:2 drawdown).
//
// Both in the program's own formats with CR LF line ends. The shipped files
// in data/demo/ were written with this tool.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "text/format.h"
#include "simulation/kernel.h"

namespace {

using kelo::text::FormatFixed;
using kelo::text::FormatInteger;

struct DemoWell {
  const char* name;
  double x, y, discharge, daysBefore;
};

constexpr DemoWell kWells[] = {
    {"PW-1", 600, 500, 350, 0},
    {"PW-2", 1500, 900, 500, 10},
    {"PW-3", 900, 1300, 250, -4},
};

constexpr int kColumns = 6, kRows = 5;
constexpr double kSpacingX = 400, kSpacingY = 400, kFirstCellX = 0, kFirstCellY = 0;
constexpr double kStepDays = 0.5;
constexpr int kStepCount = 30;
constexpr double kTransmissivity = 15000;  // GPD/ft
constexpr double kStorage = 0.0002;
constexpr int kChosenPoint = 15;  // "Grid# 15" at (800, 800)

struct Cell {
  std::string name;
  double x, y;
};

Cell GridCell(int n) {
  int row = (n - 1) / kColumns + 1, column = (n - 1) % kColumns + 1;
  return {"Grid# " + std::to_string(n), kFirstCellX + (column - 1) * kSpacingX, kFirstCellY + (row - 1) * kSpacingY};
}

std::string ProjectFile() {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line("Kelo well program");
  line(FormatInteger(std::size(kWells), 3));
  for (const auto& w : kWells) {
    line(w.name);
    line(FormatFixed(w.x, 10, 3) + FormatFixed(w.y, 10, 3) + FormatFixed(w.discharge, 10, 3) +
         FormatFixed(w.daysBefore, 10, 3));
  }
  line("Grid");
  line(FormatInteger(kColumns, 3));
  line(FormatInteger(kRows, 3));
  line(FormatFixed(kSpacingX, 10, 3));
  line(FormatFixed(kSpacingY, 10, 3));
  line(FormatFixed(kFirstCellX, 10, 3));
  line(FormatFixed(kFirstCellY, 10, 3));
  line(FormatInteger(kColumns * kRows, 3));
  for (int n = 1; n <= kColumns * kRows; ++n) {
    Cell c = GridCell(n);
    line(c.name);
    line(FormatFixed(c.x, 10, 3) + FormatFixed(c.y, 10, 3));
  }
  line(FormatFixed(kStepDays, 10, 3));
  line(FormatInteger(kStepCount, 5));
  line("Confined");
  line(FormatFixed(kTransmissivity, 10, 5));
  line(FormatFixed(kStorage, 10, 5));
  return out;
}

bool TimeDrawdownFile(std::string& out) {
  kelo::PreparedWellField field(kTransmissivity, kStorage);
  for (const auto& w : kWells) field.AddWell(w.x, w.y, w.discharge, w.daysBefore);
  Cell point = GridCell(kChosenPoint);
  double t = 0;
  for (int step = 1; step <= kStepCount; ++step) {
    t += kStepDays;
    auto total = field.TotalDrawdown(point.x, point.y, t);
    if (!total) return false;
    out += FormatFixed(t, 15, 5) + " " + FormatFixed(*total, 12, 2) + "\r\n";
  }
  return true;
}

bool Write(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
  file.close();
  if (!file) std::cerr << "make_demo: cannot write " << path << "\n";
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string directory = argc > 1 ? argv[1] : ".";
  std::string dat;
  if (!TimeDrawdownFile(dat)) {
    std::cerr << "make_demo: invalid aquifer data\n";
    return 1;
  }
  bool ok = Write(directory + "/demo.kel", ProjectFile()) && Write(directory + "/demo.dat", dat);
  return ok ? 0 : 1;
}
