// Speed of a run and of the writers on the largest field the program takes:
// 100 pumping wells, 2000 observation points (a grid of 50 x 40 cells), a
// confined aquifer; ten time steps for the computing and the report, the one
// step of an X,Y,Z file.
//
//   PlainKernel       WellDrawdown for each well, added in list order
//   RunFastPath       the run loop of every output (the prepared field,
//                     each well's drawdown, the total), written nowhere
//   ReportInMemory    the printed report formatted into a sink that drops it
//   ReportToFile      the report written to a staged file and committed
//   RawReportBytes    a copy of the report's own bytes (made beforehand),
//                     written and committed the same way
//   XyzToFile         the X,Y,Z file of the field after one step
//   RawXyzBytes       a copy of the X,Y,Z file's bytes, the same way
//
// Compare within one run: RunFastPath / PlainKernel, ReportToFile /
// RawReportBytes (the target is at most 1.5), XyzToFile / RawXyzBytes. The files
// go to the current directory (run the benchmark on the disk to measure):
//   cd /some/dir && /path/to/bench_run
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/staged_file.h"
#include "simulation/drawdown_run.h"
#include "simulation/kernel.h"
#include "simulation/outputs.h"
#include "tools/bench_field.h"
#include "wellfield/wellfield.h"

namespace {

using kelo::WellField;

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kReportSteps = 10;

// The field of the kernel benchmark, as a well field.
const WellField& LargestField() {
  static const std::unique_ptr<WellField> field = [] {
    auto f = std::make_unique<WellField>(kelo::bench::BenchWellField());
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        kelo::ObservationPoint& p = f->observationPoint(++f->observationPointCount);
        p.x = 200.0 + 400 * column;
        p.y = 200.0 + 400 * row;
        p.name = "Grid# " + std::to_string(f->observationPointCount);
      }
    }
    f->stepDays = 1;
    f->stepCount = kReportSteps;
    return f;
  }();
  return *field;
}

void Evaluations(benchmark::State& state, double sum) {
  state.SetItemsProcessed(state.iterations() * std::int64_t{kelo::bench::kBenchWells} * kColumns * kRows * kReportSteps);
  char label[64];
  std::snprintf(label, sizeof label, "sum=%.10g", sum);
  state.SetLabel(label);
}

void PlainKernel(benchmark::State& state) {
  const WellField& f = LargestField();
  double sum = 0;
  for (auto _ : state) {
    sum = 0;
    double t = 0;
    for (int k = 1; k <= f.stepCount; ++k) {
      t += f.stepDays;
      for (int p = 1; p <= f.observationPointCount; ++p) {
        const kelo::ObservationPoint& point = f.observationPoint(p);
        double total = 0;
        for (int w = 1; w <= f.pumpingWellCount; ++w) {
          const kelo::PumpingWell& well = f.pumpingWell(w);
          total += *kelo::WellDrawdown(well.x, well.y, point.x, point.y, f.aquifer.transmissivity, well.daysBefore, t,
                                       well.discharge, f.aquifer.storage);
        }
        benchmark::DoNotOptimize(total);
        sum += total;
      }
    }
  }
  Evaluations(state, sum);
}

// An output of the run loop that keeps only the sum of the totals.
struct SumOutput {
  static constexpr bool kPerWell = true;
  double sum = 0;
  bool step(double) { return true; }
  bool point(const kelo::ObservationPoint&) { return true; }
  void invalid() {}
  bool well(const kelo::PumpingWell&, double s) {
    benchmark::DoNotOptimize(s);
    return true;
  }
  bool total(double s) {
    sum += s;
    return true;
  }
  bool waterTable(const kelo::WaterTableResult&) { return true; }
  bool endPoint() { return true; }
  bool endStep() { return true; }
  kelo::RunEnd stopped() const { return kelo::RunEnd::Stopped; }
};

void RunFastPath(benchmark::State& state) {
  const WellField& f = LargestField();
  double sum = 0;
  for (auto _ : state) {
    SumOutput out;
    kelo::RunDrawdown(f, kelo::WholeRun(f), out);
    sum = out.sum;
  }
  Evaluations(state, sum);
}

class DropSink : public kelo::platform::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    size += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
    return true;
  }
  std::int64_t size = 0;
};

const kelo::platform::ClockTime kPrinted{2026, 1, 2, 3, 4, 5, 6};

std::int64_t ReportSize() {
  static const std::int64_t size = [] {
    DropSink sink;
    kelo::WriteReport(LargestField(), "Largest field", kPrinted, sink);
    return sink.size;
  }();
  return size;
}

std::int64_t XyzSize() {
  static const std::int64_t size = [] {
    WellField f = LargestField();
    DropSink sink;
    kelo::WriteXyzFile(f, 1, 1000, sink);
    return sink.size;
  }();
  return size;
}

void ReportInMemory(benchmark::State& state) {
  for (auto _ : state) {
    DropSink sink;
    kelo::WriteReport(LargestField(), "Largest field", kPrinted, sink);
  }
  state.SetBytesProcessed(state.iterations() * ReportSize());
}

template <class Write>
void ToFile(benchmark::State& state, const char* name, std::int64_t bytes, Write write) {
  for (auto _ : state) {
    kelo::platform::StagedFile file;
    if (!file.open(name) || !write(file) || !file.commit()) {
      state.SkipWithError("the file could not be written");
      break;
    }
  }
  std::remove(name);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel("bytes=" + std::to_string(bytes));
}

void ReportToFile(benchmark::State& state) {
  ToFile(state, "bench_run_report.prn", ReportSize(), [](kelo::platform::StagedFile& file) {
    return kelo::WriteReport(LargestField(), "Largest field", kPrinted, file) == kelo::RunEnd::Completed;
  });
}

// The bytes of an output made once beforehand, for the copies below.
class KeepSink : public kelo::platform::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

const std::string& ReportBytes() {
  static const std::string text = [] {
    KeepSink sink;
    kelo::WriteReport(LargestField(), "Largest field", kPrinted, sink);
    return sink.text;
  }();
  return text;
}

const std::string& XyzBytes() {
  static const std::string text = [] {
    WellField f = LargestField();
    KeepSink sink;
    kelo::WriteXyzFile(f, 1, 1000, sink);
    return sink.text;
  }();
  return text;
}

// A copy of an output's own bytes in chunks of the writers' buffer size.
bool CopyOf(kelo::platform::StagedFile& file, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kelo::OutputBuffer::kSize) {
    if (!file.write(std::string_view(bytes).substr(at, kelo::OutputBuffer::kSize))) return false;
  }
  return true;
}

void RawReportBytes(benchmark::State& state) {
  ReportBytes();  // made before the timing
  ToFile(state, "bench_run_raw.prn", ReportSize(),
         [](kelo::platform::StagedFile& file) { return CopyOf(file, ReportBytes()); });
}

void XyzToFile(benchmark::State& state) {
  WellField f = LargestField();
  f.stepCount = 1;
  ToFile(state, "bench_run.xyz", XyzSize(), [&f](kelo::platform::StagedFile& file) {
    return kelo::WriteXyzFile(f, 1, 1000, file) == kelo::RunEnd::Completed;
  });
}

void RawXyzBytes(benchmark::State& state) {
  XyzBytes();
  ToFile(state, "bench_run_raw.xyz", XyzSize(),
         [](kelo::platform::StagedFile& file) { return CopyOf(file, XyzBytes()); });
}

BENCHMARK(PlainKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(RunFastPath)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReportBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(XyzToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawXyzBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
