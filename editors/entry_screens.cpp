// The entry screens for the time stepping and the aquifer. Each is the pick
// list of its menu item: the lines label the rows (line code k on window row
// k + 1), the screen writes the current values beside them and edits the one
// chosen, storing it as soon as it is accepted.
#include <cstdint>
#include <string>

#include "menu/navigation.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "editors/editors.h"
#include "editors/form_values.h"
#include "wellfield/wellfield.h"

namespace kelo {

namespace {

// One real value of an aquifer screen, on the row of its line code + 1.
struct RealLine {
  double AquiferProperties::*value;
  int shownWidth, shownDecimals;           // as it stands beside its line
  double low, high;                        // accepted range
  int messageWidth, width, decimals;       // range message, starting text
  int maxLength;
};

template <std::size_t N>
void RunRealScreen(PickList& form, const EditorContext& editing, int column, const RealLine (&lines)[N]) {
  AquiferProperties& aquifer = editing.field.aquifer;
  PickListWindow window(form, "");
  for (;;) {
    for (std::size_t i = 0; i < N; ++i) {
      const RealLine& line = lines[i];
      ShowValue({static_cast<int>(i) + 1, column}, 'R', aquifer.*line.value, line.shownWidth, line.shownDecimals);
    }
    const std::uint8_t code = RunPickList(form, editing.startDirectory);
    if (code >= N) break;  // Esc, or a line this screen does not know
    const RealLine& line = lines[code];
    ReadNumber({code + 1, column}, line.low, line.high, line.messageWidth, line.width, line.decimals, line.maxLength,
               aquifer.*line.value, "", editing.fieldExit);
  }
}

constexpr int kConfinedColumn = 30;
const RealLine kConfinedLines[] = {
    {&AquiferProperties::transmissivity, 16, 6, 0, 1000000000, 8, 9, 0, 16},
    {&AquiferProperties::storage, 16, 6, 0, 0.01, 8, 4, 2, 16},  // storage coefficient
};

constexpr int kUnconfinedColumn = 40;
const RealLine kUnconfinedLines[] = {
    {&AquiferProperties::conductivity, 17, 7, 0.00000001, 100000000, 10, 10, 0, 17},
    {&AquiferProperties::storage, 17, 7, 0, 0.5, 5, 3, 1, 17},  // specific yield
    {&AquiferProperties::thickness, 17, 7, 0, 1000000, 3, 9, 0, 17},
};

constexpr int kTimeStepColumn = 27;
constexpr double kMinutesPerDay = 24 * 60;

}  // namespace

void EditTimeSteps(PickList& form, const EditorContext& editing) {
  WellField& f = editing.field;
  PickListWindow window(form, "");
  for (;;) {
    ShowValue({1, kTimeStepColumn}, 'I', f.stepCount, 9, 0);
    ShowValue({2, kTimeStepColumn}, 'R', f.stepDays, 9, 4);
    ShowValue({3, kTimeStepColumn}, 'R', f.stepMinutes, 20, 2);
    const std::uint8_t code = RunPickList(form, editing.startDirectory);
    if (code == 0) {
      ReadCount({1, kTimeStepColumn}, 1, 100, 9, f.stepCount, editing.fieldExit);
    } else if (code == 1) {
      ReadNumber({2, kTimeStepColumn}, 0.0001, 9999999, 9, 9, 0, 9, f.stepDays, "", editing.fieldExit);
      f.stepMinutes = f.stepDays * kMinutesPerDay;  // also after Esc
    } else if (code == 2) {
      // A step below 0.144 minutes gives fewer days than the days line takes;
      // the minutes line allows it.
      ReadNumber({3, kTimeStepColumn}, 0.0001, 9999999, 9, 9, 0, 20, f.stepMinutes, "", editing.fieldExit);
      f.stepDays = f.stepMinutes / kMinutesPerDay;
    } else {
      break;
    }
  }
}

// Opening an aquifer screen is how the aquifer type is chosen, so the type is
// set before anything is shown, even if the user leaves at once. The two
// screens share the storage field: a storage coefficient entered here is the
// specific yield on the other screen, and the other way round.
void EditConfinedAquifer(PickList& form, const EditorContext& editing) {
  editing.field.aquiferType = AquiferType::Confined;
  RunRealScreen(form, editing, kConfinedColumn, kConfinedLines);
}

void EditUnconfinedAquifer(PickList& form, const EditorContext& editing) {
  editing.field.aquiferType = AquiferType::Unconfined;
  RunRealScreen(form, editing, kUnconfinedColumn, kUnconfinedLines);
}

}  // namespace kelo
