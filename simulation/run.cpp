#include "simulation/run.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/keys.h"
#include "printer/printer.h"
#include "screen/field.h"
#include "screen/file_picker.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "wellfield/wellfield.h"

namespace kelo {

namespace {

constexpr int kInside = 78;            // columns inside a window of the full width
constexpr int kContinuousPause = 250;  // ms

// A text of the messages that name a file: the name is shortened at its
// start when the whole would not fit the box.
std::string NamingText(std::string_view before, const std::string& name, std::string_view after) {
  const std::size_t room = kInside - std::min<std::size_t>(kInside - 10, before.size() + after.size());
  std::string text(before);
  text += CutFromLeft(name, room);
  text += after;
  return text;  // whole: a longer text takes more rows of its box
}

void ErrorMessage(const std::string& text) { MessageBox(1, 11, 80, 13, text); }

// Writes inside the current full-width window, never past its right edge.
void Put(Position at, std::string_view text) {
  if (at.column > kInside) return;
  WriteLine(at, Attr(TextColor), text.substr(0, static_cast<std::size_t>(kInside - at.column + 1)));
}

void PutNumber(Position at, double value, int width, int decimals) {
  char buffer[text::kFixedCapacity];
  Put(at, std::string_view(buffer, text::WriteFixed(buffer, value, width, decimals)));
}

constexpr std::string_view kBlankRow = "                                                                              ";
static_assert(kBlankRow.size() == kInside);

void ClearRow(int row) { Put({row, 1}, kBlankRow); }

std::string PaddedRow(std::string_view text) {
  std::string row(text);
  row.resize(kInside, ' ');
  return row;
}

// The run on the screen: each value as it is computed, in the window's rows.
class ScreenOutput {
 public:
  static constexpr bool kPerWell = true;

  explicit ScreenOutput(Pacing pacing) : pacing_(pacing) {}

  bool step(double time) {
    ClearRow(1);
    Put({1, 1}, "Time into simulation:   ");
    PutNumber({1, 24}, time, 15, 5);
    Put({1, 45}, " Days.");
    return true;
  }
  bool point(const ObservationPoint& point) {
    ClearRow(3);
    ClearRow(4);
    ClearRow(7);
    // The dewatering of the point before does not stay under this one.
    ClearRow(8);
    Put({3, 1}, "          Drawdown at Observation point: ");
    Put({3, 42}, point.name);
    Put({4, 1}, "          Location --  X: ");
    PutNumber({4, 25}, point.x, 10, 1);
    Put({4, 45}, " Ft., Y: ");
    PutNumber({4, 55}, point.y, 10, 1);
    Put({4, 65}, " Ft.");
    return true;
  }
  void invalid() { ErrorMessage(std::string(kInvalidAquiferText)); }
  bool well(const PumpingWell& well, double s) {
    ClearRow(6);
    Put({6, 1}, "               DrawDown caused by pumping well: ");
    Put({6, 49}, well.name);
    Put({6, 57}, " is: ");
    PutNumber({6, 64}, s, 12, 2);
    Put({6, 76}, " ft");
    return Pause();
  }
  bool total(double s) {
    ClearRow(7);
    Put({7, 1}, "            Total DrawDown in Confined Aquifer: ");
    PutNumber({7, 47}, s, 20, 2);
    Put({7, 67}, " Ft.");
    return Pause();
  }
  bool waterTable(const WaterTableResult& r) {
    ClearRow(8);
    if (r.dewatered) Put({8, 1}, "          Aquifer is dewatered");
    ClearRow(9);
    Put({9, 1}, "            Total Drawdown correct for water Table: ");
    PutNumber({9, 53}, r.drawdown, 12, 2);
    Put({9, 65}, " Ft.");
    if (!Pause()) return false;
    if (pacing_ == Pacing::Stepping) ClearRow(9);
    return true;
  }
  bool endPoint() { return true; }
  bool endStep() { return true; }
  RunEnd stopped() const { return RunEnd::Stopped; }

 private:
  // Stepping: a key, Esc stops. Continuous: a key pressed stops, and is
  // taken here: left for the main loop, Enter would start the run again.
  bool Pause() {
    if (pacing_ == Pacing::Stepping) {
      Put({10, 1}, "<Press Return>");
      return ReadKey() != Key::Escape;
    }
    if (platform::InstalledConsole().keyWaiting()) {
      ReadKey();
      return false;
    }
    platform::InstalledConsole().delay(kContinuousPause);
    return true;
  }

  Pacing pacing_;
};

// The printer as a sink; the device keeps the errno of a failed write.
class PrinterSink : public platform::ByteSink {
 public:
  explicit PrinterSink(PrinterDevice& printer) : printer_(printer) {}
  bool write(std::string_view bytes) override { return printer_.write(bytes); }

 private:
  PrinterDevice& printer_;
};

// A key pressed while the header lists the points cuts the list short; the
// key is taken so that it does not start a menu item afterwards.
bool HeaderKeyPressed() {
  if (!platform::InstalledConsole().keyWaiting()) return false;
  ReadKey();
  return true;
}

// A run that computes stores an unconfined aquifer's K * b as its
// transmissivity, as the runs always have.
void StoreRunTransmissivity(const RunContext& run) {
  if (run.field.aquiferType == AquiferType::Unconfined && run.field.stepCount >= 1)
    run.field.aquifer.transmissivity = run.field.aquifer.conductivity * run.field.aquifer.thickness;
}

RunEnd PrinterRun(const RunContext& run) {
  if (!run.printer.reopen()) {
    ErrorMessage(NamingText("Can not open the printer file ", run.printer.path(),
                            ": " + platform::ErrorText(run.printer.error())));
    return RunEnd::WriteFailed;
  }
  PrinterSink sink(run.printer);
  OutputBuffer out(sink);
  int counter = 0;
  if (!ReportHeader(run, out, counter)) return RunEnd::Stopped;
  StoreRunTransmissivity(run);
  RunEnd end = out.failed() ? RunEnd::WriteFailed : WriteReportBody(out, run.field, counter);
  if (!out.flush() && end != RunEnd::InvalidAquifer) end = RunEnd::WriteFailed;
  if (end == RunEnd::InvalidAquifer) ErrorMessage(std::string(kInvalidAquiferText));
  if (end == RunEnd::WriteFailed) {
    ErrorMessage(NamingText("Printing to ", run.printer.path(),
                            " failed: " + platform::ErrorText(run.printer.error()) + " - report incomplete"));
  }
  if (end == RunEnd::Completed) StatusNote("Report printed to ", run.printer.path());
  return end;
}

RunEnd FileRun(const RunContext& run, RunOutput output, int point, platform::StagedFile& file) {
  StoreRunTransmissivity(run);
  RunEnd end = output == RunOutput::XyzFile ? WriteXyzFile(run.field, run.field.stepCount, run.field.zElevation, file)
                                            : WriteTimeDrawdownFile(run.field, point, file);
  if (end == RunEnd::Completed && !file.commit()) end = RunEnd::WriteFailed;
  if (end != RunEnd::Completed) file.abort();
  if (end == RunEnd::InvalidAquifer) ErrorMessage(std::string(kInvalidAquiferText));
  return end;
}

bool PreconditionMet(const RunContext& run) {
  if (run.field.pumpingWellCount >= 1 && run.field.observationPointCount >= 1 &&
      run.field.aquiferType != AquiferType::None)
    return true;
  const std::uint8_t attr = Attr(BackgroundForErrorMessages);
  ScopedWindow window(FrameStyle::AlertFrame, Attr(FrameOnErrorBoxes), attr, "", 1, 11, 80, 15);
  WriteLine({1, kCentred}, attr, "Must enter Well data, Observation data, and Aquifer");
  WriteLine({2, kCentred}, attr, "characteristics before any calculations can be made");
  WriteLine({3, kCentred}, attr, "Press return to continue");
  ReadKey();
  return false;
}

// The file's status window, its text centred on row 1.
class StatusWindow {
 public:
  explicit StatusWindow(std::string_view text)
      : window_(FrameStyle::SingleFrame, Attr(SystemStatusBox), Attr(SystemStatusText), "", 1, 23, 80, 25) {
    WriteLine({1, kCentred}, Attr(SystemStatusText), text);
  }

 private:
  ScopedWindow window_;
};

void WriteFailedMessage(const platform::StagedFile& file) {
  ErrorMessage(NamingText("Writing ", file.path(),
                          " failed: " + platform::ErrorText(file.error()) + " - incomplete, not saved"));
}

}  // namespace

void SaveXyzFile(const RunContext& run, const std::string& name) {
  platform::StagedFile file;
  if (OpenOutputFile(name, file)) return;
  StatusWindow status("Saving XYZ Data File");
  const RunEnd end = DrawdownRun(run, RunOutput::XyzFile, Pacing::Stepping, 1, run.field.observationPointCount, &file);
  if (end == RunEnd::Completed) {
    WriteLine({1, 1}, Attr(SystemStatusText), "Finished with XYZ File, Press Return to Continue");
    ReadKey();
  } else if (end == RunEnd::WriteFailed) {
    WriteFailedMessage(file);
  }
}

void SaveTimeDrawdownFile(const RunContext& run, const std::string& name) {
  platform::StagedFile file;
  if (OpenOutputFile(name, file)) return;
  const int point = SelectObservationPoint(run.field);
  StatusWindow status("Saving Data Draw Down File");
  const RunEnd end = DrawdownRun(run, RunOutput::TimeDrawdownFile, Pacing::Stepping, point, point, &file);
  if (end == RunEnd::Completed) {
    WriteLine({1, kCentred}, Attr(SystemStatusText), "File is now Saved, Press Return to continue");
    ReadKey();
  } else if (end == RunEnd::WriteFailed) {
    WriteFailedMessage(file);
  }
}

namespace {

void XyzFileAction(const RunContext& run) {
  if (run.field.stepCount > 1) {
    const std::uint8_t attr = Attr(BackgroundForErrorMessages);
    ScopedWindow window(FrameStyle::AlertFrame, Attr(FrameOnErrorBoxes), attr, "", 1, 6, 80, 10);
    WriteLine({1, 1}, attr, "Can not have more than one time step and write a X,Y,Z data file.");
    WriteLine({2, 1}, attr, "Program would not know which time step to write to the data file!");
    WriteLine({3, 1}, attr, "            <press return>");
    ReadKey();
    return;
  }
  std::string name;
  if (PickFile("xyz", true, run.startDirectory, name)) SaveXyzFile(run, name);
}

void TimeDrawdownFileAction(const RunContext& run) {
  if (run.field.stepCount < 3) {
    ErrorMessage("Program must have more than 3 time steps to write time drawdown file!");
    return;
  }
  std::string name;
  if (PickFile("dat", true, run.startDirectory, name)) SaveTimeDrawdownFile(run, name);
}

void ElevationAction(const RunContext& run) {
  ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), "", 1, 11, 80, 13);
  std::int16_t value = static_cast<std::int16_t>(std::clamp(run.field.zElevation, 0, 32767));
  ReadNumber({1, 1}, 0, 32767, 5, value, "Enter Elevation of Z ", run.fieldExit);
  run.field.zElevation = value;
}

}  // namespace

RunEnd DrawdownRun(const RunContext& run, RunOutput output, Pacing pacing, int first, int last,
                   platform::StagedFile* file) {
  switch (output) {
    case RunOutput::Screen: {
      StoreRunTransmissivity(run);
      ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "Press [Esc] to Quit", 1, 6, 80,
                          17);
      if (pacing == Pacing::Continuous) Put({10, 1}, "Press any key to Stop");
      ScreenOutput screen(pacing);
      RunRange range = WholeRun(run.field);
      range.firstPoint = std::max(first, 1);
      range.lastPoint = std::min(last, range.lastPoint);
      return RunDrawdown(run.field, range, screen);
    }
    case RunOutput::Printer:
      return PrinterRun(run);
    case RunOutput::XyzFile:
    case RunOutput::TimeDrawdownFile:
      if (file == nullptr || !file->isOpen()) return RunEnd::WriteFailed;
      return FileRun(run, output, first, *file);
  }
  return RunEnd::Completed;
}

bool ReportHeader(const RunContext& run, OutputBuffer& out, int& lineCounter) {
  ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1, 10, 80, 13);
  std::string title;
  for (;;) {
    std::uint8_t exit = 0;
    EditField({1, 1}, 60, "Enter title: ", title, exit);
    WriteLine({2, 1}, Attr(TextColor), kBlankRow);
    WriteLine({1, 1}, Attr(TextColor), PaddedRow("Is the Title below correct (Y or N):"));
    WriteLine({2, 1}, Attr(TextColor), title);
    if (UpCase(CharacterOf(ReadKey())) == 'Y') break;
    WriteLine({1, 1}, Attr(TextColor), PaddedRow("Retype Title? (Y,N)"));
    if (UpCase(CharacterOf(ReadKey())) == 'N') return false;
  }
  window.close();
  lineCounter = WriteReportHeader(out, run.field, title, DateText(), TimeText(), HeaderKeyPressed);
  return true;
}

bool OpenOutputFile(const std::string& name, platform::StagedFile& file) {
  // Only a file is asked about, readable or not. A directory, a named pipe
  // or a device of that name is no file to overwrite and is refused at once
  // below, as the project save does.
  if (platform::RegularFileExists(name)) {
    if (!AskYesNo(1, 11, 80, 13, "File already exists.  Overwrite it (Y/N)?")) return true;
  }
  if (!file.open(name)) {
    ErrorMessage(NamingText("Can not write ", name, ": " + platform::ErrorText(file.error())));
    return true;
  }
  return false;
}

namespace {

// True when `name` begins with `prefix`, letters in either case.
bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (UpCase(static_cast<unsigned char>(name[i])) != UpCase(static_cast<unsigned char>(prefix[i]))) return false;
  }
  return true;
}

// The first point of `field` whose name begins with `prefix`; 0 for none.
int FindPointByPrefix(const WellField& field, std::string_view prefix, int count) {
  for (int i = 1; i <= count; ++i) {
    if (StartsWithIgnoringCase(field.observationPoint(i).name, prefix)) return i;
  }
  return 0;
}

}  // namespace

int SelectObservationPoint(const WellField& field) {
  const int count = std::clamp(field.observationPointCount, 1, kMaxObservationPoints);
  const int shown = std::min(count, 10);
  ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), "Select Well", 2, 7, 25, shown + 8);
  int current = 1, top = 1;
  auto draw = [&] {
    for (int i = top; i < top + shown; ++i) {
      const int r = i - top + 1;
      WriteLine({r, 1}, Attr(MenuColor), std::string(12, ' '));
      const std::string& name = field.observationPoint(i).name;
      WriteLine({r, 13}, i == current ? Attr(MenuHighlightCharacter) : Attr(MenuColor), name);
      // Blanks up to the full name length, so that a shorter name does not
      // leave the end of the one it replaces on the row.
      if (name.size() < kWellNameLength)
        WriteLine({r, 13 + static_cast<int>(name.size())}, Attr(MenuColor),
                  std::string(kWellNameLength - name.size(), ' '));
    }
  };
  // Moves to point `to`, scrolling the list only as far as it must.
  auto moveTo = [&](int to) {
    current = std::clamp(to, 1, count);
    if (current < top) top = current;
    if (current > top + shown - 1) top = current - shown + 1;
    draw();
  };
  draw();
  std::string typed;  // the first characters of a name, typed one by one
  for (;;) {
    const Key key = ReadKey();
    if (key == Key::Enter) break;
    if (IsPrintable(key)) {
      // Each character typed extends the name looked for; one that extends
      // it to no name starts a new one.
      typed.push_back(static_cast<char>(CharacterOf(key)));
      int found = FindPointByPrefix(field, typed, count);
      if (found == 0) {
        typed.assign(1, static_cast<char>(CharacterOf(key)));
        found = FindPointByPrefix(field, typed, count);
      }
      if (found == 0) {
        typed.clear();
        Beep();
      } else {
        moveTo(found);
      }
      continue;
    }
    typed.clear();
    switch (key) {
      case Key::Up:
        if (current > 1) moveTo(current - 1);
        break;
      case Key::Down:
        if (current < count) moveTo(current + 1);
        break;
      case Key::Home:
        top = 1;
        moveTo(1);
        break;
      case Key::End:
        moveTo(count);
        break;
      case Key::PgUp:
        top = std::max(1, top - shown);
        moveTo(current - shown);
        break;
      case Key::PgDn:
        top = std::min(count - shown + 1, top + shown);
        moveTo(current + shown);
        break;
      default:
        Beep();
        break;
    }
  }
  return current;
}

void RunAction(const RunContext& run, const RunCommand& command) {
  if (PreconditionMet(run)) {
    switch (command.output) {
      case RunOutput::Screen:
      case RunOutput::Printer:
        DrawdownRun(run, command.output, command.pacing, 1, run.field.observationPointCount);
        break;
      case RunOutput::XyzFile:
        XyzFileAction(run);
        break;
      case RunOutput::TimeDrawdownFile:
        TimeDrawdownFileAction(run);
        break;
    }
  }
  SetCursorVisible(false);
}

void EnterZElevation(const RunContext& run) {
  if (PreconditionMet(run)) ElevationAction(run);
  SetCursorVisible(false);
}

}  // namespace kelo
