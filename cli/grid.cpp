#include "cli/grid.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "simulation/drawdown_run.h"
#include "simulation/kernel.h"

namespace kelo::cli {

namespace {

// Runs work(index) for index = 0 .. count-1 on `threads` threads, the calling
// thread among them; each takes the next index when it is done with one.
// The calling thread reports the indices finished so far to `progress`. An
// exception in any thread (no memory for a row's text) stops the others
// taking more and is thrown again here once all have ended.
template <typename Work>
void ForEachIndex(int count, int threads, Work work, const std::function<void(int)>& progress) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto worker = [&](bool reporting) {
    try {
      for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
        work(index);
        const int finished = done.fetch_add(1) + 1;
        if (reporting && progress) progress(finished);
      }
    } catch (...) {
      next = count;
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    const int extra = std::min(threads, count) - 1;
    helpers.reserve(static_cast<std::size_t>(std::max(extra, 0)));
    for (int i = 0; i < extra; ++i) helpers.emplace_back(worker, false);
    worker(true);
  }  // joins
  if (failure) std::rethrow_exception(failure);
  if (progress) progress(count);
}

}  // namespace

int ThreadCount(int threads) {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

double LastStepTime(const WellField& field) {
  double t = 0;
  for (int k = 0; k < field.stepCount; ++k) t += field.stepDays;
  return t;
}

std::optional<GridLayout> LayoutGrid(const WellField& field, double cell, const std::optional<GridExtent>& extent,
                                     std::string& message) {
  if (!(cell > 0) || !std::isfinite(cell)) {
    message = "the cell size must be a positive number of feet";
    return std::nullopt;
  }
  GridExtent e;
  if (extent) {
    e = *extent;
    if (!std::isfinite(e.xMin) || !std::isfinite(e.yMin) || !std::isfinite(e.xMax) || !std::isfinite(e.yMax) ||
        !(e.xMax > e.xMin) || !(e.yMax > e.yMin)) {
      message = "the extent must be XMIN YMIN XMAX YMAX with XMAX above XMIN and YMAX above YMIN";
      return std::nullopt;
    }
  } else {
    if (field.pumpingWellCount < 1) {
      message = "the project has no pumping wells to place the grid around; give --extent";
      return std::nullopt;
    }
    const PumpingWell& first = field.pumpingWell(1);
    e = {first.x, first.y, first.x, first.y};
    for (int i = 2; i <= field.pumpingWellCount; ++i) {
      const PumpingWell& w = field.pumpingWell(i);
      e.xMin = std::min(e.xMin, w.x);
      e.yMin = std::min(e.yMin, w.y);
      e.xMax = std::max(e.xMax, w.x);
      e.yMax = std::max(e.yMax, w.y);
    }
    const double margin = std::max(0.25 * std::max(e.xMax - e.xMin, e.yMax - e.yMin), 10 * cell);
    e.xMin -= margin;
    e.yMin -= margin;
    e.xMax += margin;
    e.yMax += margin;
    if (!std::isfinite(e.xMin) || !std::isfinite(e.yMin) || !std::isfinite(e.xMax) || !std::isfinite(e.yMax)) {
      message = "the wells' coordinates give no usable extent; give --extent";
      return std::nullopt;
    }
  }
  const double columns = std::ceil((e.xMax - e.xMin) / cell);
  const double rows = std::ceil((e.yMax - e.yMin) / cell);
  if (!(columns * rows <= static_cast<double>(kMaxGridCells))) {
    message = "the grid would have " + std::to_string(static_cast<long long>(std::min(columns * rows, 9e18))) +
              " cells, more than the " + std::to_string(kMaxGridCells) + " this program computes at once; " +
              "give a larger --cell or a smaller --extent";
    return std::nullopt;
  }
  GridLayout layout;
  layout.columns = std::max(1, static_cast<int>(columns));
  layout.rows = std::max(1, static_cast<int>(rows));
  layout.xLower = e.xMin;
  layout.yLower = e.yMin;
  layout.cell = cell;
  return layout;
}

std::optional<GridValues> ComputeGrid(const WellField& field, const GridLayout& layout, const GridRequest& request,
                                      std::string& message) {
  if (field.pumpingWellCount < 1) {
    message = "the project has no pumping wells";
    return std::nullopt;
  }
  if (field.aquiferType == AquiferType::None) {
    message = "the project has no aquifer";
    return std::nullopt;
  }
  const RunAquifer aquifer = AquiferOfRun(field);
  if (!aquifer.valid) {
    message = std::string(kInvalidAquiferText);
    return std::nullopt;
  }
  const bool unconfined = aquifer.unconfined;
  const double thickness = aquifer.thickness;
  PreparedWellField prepared(aquifer.transmissivity, aquifer.storage);
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    prepared.AddWell(w.x, w.y, w.discharge, w.daysBefore);
  }

  GridValues result;
  const auto columns = static_cast<std::size_t>(layout.columns);
  result.values.resize(columns * static_cast<std::size_t>(layout.rows));
  // The cell centres' x, the same for every row.
  std::vector<double> xs(columns);
  for (std::size_t j = 0; j < columns; ++j) xs[j] = layout.CentreX(static_cast<int>(j));
  std::atomic<bool> failed{false};
  ForEachIndex(
      layout.rows, ThreadCount(request.threads),
      [&](int row) {
        double* totals = result.values.data() + static_cast<std::size_t>(row) * columns;
        if (!prepared.RowDrawdowns(xs.data(), layout.columns, layout.CentreY(row), request.time, totals)) {
          failed = true;
          return;
        }
        if (unconfined) {
          for (std::size_t j = 0; j < columns; ++j) totals[j] = WaterTableDrawdown(totals[j], thickness).drawdown;
        }
        if (request.elevation) {
          const double z = *request.elevation;
          for (std::size_t j = 0; j < columns; ++j) totals[j] = z - totals[j];
        }
      },
      request.progress);
  if (failed) {
    message = std::string(kInvalidAquiferText);
    return std::nullopt;
  }
  return result;
}

std::string FormatAsciiGrid(const GridLayout& layout, const GridValues& values, int threads) {
  auto number = [](double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
  };
  std::string header;
  header += "ncols " + std::to_string(layout.columns) + "\n";
  header += "nrows " + std::to_string(layout.rows) + "\n";
  header += "xllcorner " + number(layout.xLower) + "\n";
  header += "yllcorner " + number(layout.yLower) + "\n";
  header += "cellsize " + number(layout.cell) + "\n";
  header += "NODATA_value -9999\n";

  // Blocks of rows formatted in parallel, then joined in order.
  const int blocks = std::min(layout.rows, 4 * ThreadCount(threads));
  std::vector<std::string> texts(static_cast<std::size_t>(blocks));
  const auto columns = static_cast<std::size_t>(layout.columns);
  ForEachIndex(blocks, ThreadCount(threads),
               [&](int block) {
                 const int firstRow = static_cast<int>(static_cast<long long>(layout.rows) * block / blocks);
                 const int endRow = static_cast<int>(static_cast<long long>(layout.rows) * (block + 1) / blocks);
                 std::string& text = texts[static_cast<std::size_t>(block)];
                 text.resize(static_cast<std::size_t>(endRow - firstRow) * columns * 12 + 64);
                 char* out = text.data();
                 char* limit = text.data() + text.size();
                 for (int row = firstRow; row < endRow; ++row) {
                   const double* v = values.values.data() + static_cast<std::size_t>(row) * columns;
                   for (std::size_t j = 0; j < columns; ++j) {
                     if (j > 0) *out++ = ' ';
                     // Fixed with 4 decimals; a value too long for that (beyond
                     // about 1E7 ft, no real drawdown) falls back to the shortest form.
                     auto r = std::to_chars(out, limit - 1, v[j] == 0 ? 0.0 : v[j], std::chars_format::fixed, 4);
                     if (r.ec != std::errc() || r.ptr - out > 11) r = std::to_chars(out, limit - 1, v[j]);
                     out = r.ptr;
                     if (limit - out < 32) {  // room for the next value
                       const std::size_t used = static_cast<std::size_t>(out - text.data());
                       text.resize(text.size() * 2);
                       out = text.data() + used;
                       limit = text.data() + text.size();
                     }
                   }
                   *out++ = '\n';
                 }
                 text.resize(static_cast<std::size_t>(out - text.data()));
               },
               {});
  std::size_t size = header.size();
  for (const auto& t : texts) size += t.size();
  std::string all;
  all.reserve(size);
  all += header;
  for (const auto& t : texts) all += t;
  return all;
}

}  // namespace kelo::cli
