// Simulation runs started from the menus: results on the screen, the printed
// report, the X,Y,Z and time-drawdown files, and the elevation of Z. The
// outputs themselves are written by simulation/outputs.h, which needs no
// screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/staged_file.h"
#include "printer/printer.h"
#include "simulation/drawdown_run.h"
#include "simulation/outputs.h"

namespace kelo {

enum class RunOutput { Screen, Printer, XyzFile, TimeDrawdownFile };

// How the screen run goes on after each value: a key each time (code 16),
// or by itself every 250 ms until any key is pressed (code 32).
enum class Pacing { Stepping, Continuous };

// What a run action does; the action table holds one for each of the codes
// 16 (the screen, stepping), 17 (the printer), 18 (the X,Y,Z file), 19 (the
// time-drawdown file) and 32 (the screen, continuous).
struct RunCommand {
  RunOutput output = RunOutput::Screen;
  Pacing pacing = Pacing::Stepping;  // the screen's
};

// What a run from the menus works on: the program's well field (a run that
// computes stores an unconfined aquifer's K * b as its transmissivity), its
// printer, the field-exit byte its fields share, and the directory the
// program started in, where the file picker's browse ends.
struct RunContext {
  WellField& field;
  PrinterDevice& printer;
  std::uint8_t& fieldExit;
  const std::string& startDirectory;
};

// A run from the menus, once wells, observation points and the aquifer have
// been entered (else a message says what is missing).
void RunAction(const RunContext& run, const RunCommand& command);
// Code 43, behind the same check: asks the elevation of Z for the X,Y,Z file.
void EnterZElevation(const RunContext& run);

// One run of the well field over points first to last. The file outputs
// write to `file`, open from OpenOutputFile, and commit it when the run
// completes or abort it otherwise, so that the old file stays as it was. The
// result is Completed or Stopped (Esc, a key), InvalidAquifer (the message
// has been shown) or WriteFailed (the file or the printer refused; the
// caller tells the user).
RunEnd DrawdownRun(const RunContext& run, RunOutput output, Pacing pacing, int first, int last,
                   platform::StagedFile* file = nullptr);

// The title dialog of the printed report, then its header to `out`. False
// when the user did not accept a title: nothing is printed then.
bool ReportHeader(const RunContext& run, OutputBuffer& out, int& lineCounter);

// Asks before an existing file is replaced and opens `file` on `name` (the
// whole name). True when the user cancelled or the file cannot be written
// (a message naming it has been shown); nothing is touched then.
bool OpenOutputFile(const std::string& name, platform::StagedFile& file);

// Codes 18 and 19 after the file picker: `name` is the file the user chose.
// Both ask before replacing a file that exists, write through a temporary
// file that replaces the old one only when the run completes, and show what
// went wrong (naming the file) when it cannot be written.
void SaveXyzFile(const RunContext& run, const std::string& name);
void SaveTimeDrawdownFile(const RunContext& run, const std::string& name);

// The "Select Well" list; the index of the chosen observation point.
int SelectObservationPoint(const WellField& field);

}  // namespace kelo
