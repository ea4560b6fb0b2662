// Speed of the observation-well editor's list keys on a short list and on
// the full list of 2000 points, on the virtual console: what one key costs
// from reading it to the page and status lines drawn again.
//
//   Paging/N   PgUp and PgDn in turn on a list of N points
//   Moving/N   Down and Up in turn (the page moves by one row at its ends)
//   Search/N   an exact search that finds nothing: the whole list compared,
//              the message shown and its key read
//   Open/N     the editor opened and left at once (for scale)
//
// items_per_second is keys (or searches) per second; compare N = 20 with
// N = 2000.
#include <benchmark/benchmark.h>

#include <string>

#include "editors/editors.h"
#include "menu/menu.h"
#include "platform/keys.h"
#include "platform/virtual_console.h"
#include "wellfield/wellfield.h"

namespace {

using namespace kelo;

constexpr int kKeysPerRun = 200;

PickList ObservationForm() {
  PickList form;
  form.left = 14, form.top = 10, form.right = 67, form.bottom = 14;
  for (std::uint8_t code = 0; code < 3; ++code) {
    PickListItem item;
    item.code = code;
    item.hotIndex = 1;
    item.barWidth = 20;
    item.text = code == 0 ? "Name" : code == 1 ? "X" : "Y";
    form.items.push_back(item);
  }
  return form;
}

void Fill(WellField& wellField, int count) {
  ResetWellFieldData(wellField);
  wellField.observationPointCount = count;
  for (int i = 1; i <= count; ++i) {
    ObservationPoint& p = wellField.observationPoint(i);
    p.name = "P" + std::to_string(i);
    p.x = i * 10.5;
    p.y = -i * 3.25;
  }
}

// Runs the editor on `script` (Esc added) once per iteration.
template <typename Script>
void RunEditor(benchmark::State& state, Script script, int itemsPerRun) {
  platform::VirtualConsole vc;
  platform::InstallConsole(vc);
  WellField wellField;
  std::string searchPattern;
  std::uint8_t fieldExit = 0;
  const std::string startDirectory;
  const EditorContext editing{wellField, searchPattern, fieldExit, startDirectory};
  Fill(wellField, static_cast<int>(state.range(0)));
  PickList form = ObservationForm();
  for (auto _ : state) {
    script(vc);
    vc.key(Key::Escape);
    EditObservationWells(form, editing);
  }
  state.SetItemsProcessed(state.iterations() * itemsPerRun);
}

void Paging(benchmark::State& state) {
  RunEditor(
      state,
      [](platform::VirtualConsole& vc) {
        for (int i = 0; i < kKeysPerRun / 2; ++i) vc.key(Key::PgUp).key(Key::PgDn);
      },
      kKeysPerRun);
}

void Moving(benchmark::State& state) {
  RunEditor(
      state,
      [](platform::VirtualConsole& vc) {
        for (int i = 0; i < kKeysPerRun / 2; ++i) vc.key(Key::Down).key(Key::Up);
      },
      kKeysPerRun);
}

constexpr int kSearchesPerRun = 20;

void Search(benchmark::State& state) {
  RunEditor(
      state,
      [](platform::VirtualConsole& vc) {
        for (int i = 0; i < kSearchesPerRun; ++i) vc.type("xNOWHERE").key(Key::Enter).key(Key::Enter);
      },
      kSearchesPerRun);
}

void Open(benchmark::State& state) {
  RunEditor(state, [](platform::VirtualConsole&) {}, 1);
}

BENCHMARK(Paging)->Arg(20)->Arg(2000);
BENCHMARK(Moving)->Arg(20)->Arg(2000);
BENCHMARK(Search)->Arg(20)->Arg(2000);
BENCHMARK(Open)->Arg(20)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
