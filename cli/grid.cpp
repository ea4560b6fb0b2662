#include "cli/grid.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "simulation/drawdown_run.h"
#include "simulation/kernel.h"
#include "text/format.h"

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

bool AllFinite(const double* values, std::size_t n) {
  // x - x is 0 for a finite x and NaN for an infinity or a NaN; no branch,
  // so the loop runs in vectors.
  double probe = 0;
  for (std::size_t i = 0; i < n; ++i) probe += values[i] - values[i];
  return probe == 0;
}

GridComputation::GridComputation(const GridLayout& layout, const GridRequest& request, double transmissivity,
                                 double storage)
    : layout_(layout),
      prepared_(transmissivity, storage),
      xs_(static_cast<std::size_t>(layout.columns)),
      time_(request.time),
      elevation_(request.elevation) {
  for (std::size_t j = 0; j < xs_.size(); ++j) xs_[j] = layout.CentreX(static_cast<int>(j));
}

std::optional<GridComputation> GridComputation::Prepare(const WellField& field, const GridLayout& layout,
                                                        const GridRequest& request, std::string& message) {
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
  GridComputation grid(layout, request, aquifer.transmissivity, aquifer.storage);
  grid.unconfined_ = aquifer.unconfined;
  grid.thickness_ = aquifer.thickness;
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    grid.prepared_.AddWell(w.x, w.y, w.discharge, w.daysBefore);
  }
  return grid;
}

bool GridComputation::Cells(long long first, long long count, double* out) const {
  const long long columns = layout_.columns;
  double* const begin = out;
  for (long long cell = first, end = first + count; cell < end;) {
    const int row = static_cast<int>(cell / columns);
    const int column = static_cast<int>(cell % columns);
    const int n = static_cast<int>(std::min(end - cell, columns - column));
    if (!prepared_.RowDrawdowns(xs_.data() + column, n, layout_.CentreY(row), time_, out)) return false;
    if (unconfined_) {
      for (int j = 0; j < n; ++j) out[j] = WaterTableDrawdown(out[j], thickness_).drawdown;
    }
    if (elevation_) {
      const double z = *elevation_;
      for (int j = 0; j < n; ++j) out[j] = z - out[j];
    }
    out += n;
    cell += n;
  }
  return AllFinite(begin, static_cast<std::size_t>(count));
}

std::optional<GridValues> ComputeGrid(const WellField& field, const GridLayout& layout, const GridRequest& request,
                                      std::string& message) {
  const auto grid = GridComputation::Prepare(field, layout, request, message);
  if (!grid) return std::nullopt;
  GridValues result;
  const auto columns = static_cast<std::size_t>(layout.columns);
  result.values.resize(columns * static_cast<std::size_t>(layout.rows));
  std::atomic<bool> failed{false};
  ForEachIndex(
      layout.rows, ThreadCount(request.threads),
      [&](int row) {
        if (failed) return;
        double* cells = result.values.data() + static_cast<std::size_t>(row) * columns;
        if (!grid->Cells(static_cast<long long>(row) * layout.columns, layout.columns, cells)) failed = true;
      },
      request.progress);
  if (failed) {
    message = std::string(kInvalidAquiferText);
    return std::nullopt;
  }
  return result;
}

namespace {

std::string Shortest(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string AsciiGridHeader(const GridLayout& layout) {
  return "ncols " + std::to_string(layout.columns) + "\nnrows " + std::to_string(layout.rows) + "\nxllcorner " +
         Shortest(layout.xLower) + "\nyllcorner " + Shortest(layout.yLower) + "\ncellsize " + Shortest(layout.cell) +
         "\nNODATA_value -9999\n";
}

// The longest text of a cell: a blank, the shortest form of a double
// ("-1.2345678901234567e-300") and a line end.
constexpr std::size_t kCellText = 26;

// The blocks a thread computes of a grid, at least, and the texts it can
// hold that wait for their turn.
constexpr long long kBlocksPerThread = 32;
constexpr long long kSlotsPerThread = 4;
// The room for texts waiting to be written, most of it never touched.
constexpr std::size_t kTextMemory = std::size_t{32} << 20;

// Room for the text of `count` cells: the cell writer needs
// text::kFixedCapacity bytes free wherever it writes.
std::size_t TextRoom(long long count) { return static_cast<std::size_t>(count) * kCellText + text::kFixedCapacity; }

// One value as %.4f writes it (0 never with a minus sign), or, when that
// is longer than 11 characters (beyond about 1E6 ft, no real drawdown), in
// the shortest form that reads back. The usual value the quick way of the
// report's numbers (text::WriteFixedQuick), the rest as the report writes
// numbers.
inline char* WriteCell(char* out, double v) {
  // At most 999999.9999, or -99999.9999: 11 characters.
  if (const std::size_t quick = text::WriteFixedQuick<4>(out, v, 0, v < 0 ? 999999999.5 : 9999999999.5); quick != 0)
    return out + quick;
  std::size_t n = text::WriteFixed(out, v, 0, 4);
  if (n > 11) n = static_cast<std::size_t>(std::to_chars(out, out + kCellText, v).ptr - out);
  return out + n;
}

// The text of the cells first .. first + count - 1 with the values given:
// a blank before every cell but the first of its row, a line end after the
// last. Returns the end of the text.
char* FormatCells(const GridLayout& layout, long long first, long long count, const double* values, char* out) {
  int column = static_cast<int>(first % layout.columns);
  for (long long i = 0; i < count; ++i) {
    if (column > 0) *out++ = ' ';
    out = WriteCell(out, values[i]);
    if (++column == layout.columns) {
      *out++ = '\n';
      column = 0;
    }
  }
  return out;
}

}  // namespace

std::string FormatAsciiGrid(const GridLayout& layout, const GridValues& values) {
  std::string text = AsciiGridHeader(layout);
  const std::size_t header = text.size();
  const auto count = static_cast<long long>(values.values.size());
  text.resize(header + TextRoom(count));
  char* end = FormatCells(layout, 0, count, values.values.data(), text.data() + header);
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

bool WriteAsciiGrid(const GridLayout& layout, const GridValues& values, platform::ByteSink& sink) {
  if (!sink.write(AsciiGridHeader(layout))) return false;
  constexpr long long kPiece = 16384;
  const auto text = std::make_unique_for_overwrite<char[]>(TextRoom(kPiece));
  const auto cells = static_cast<long long>(values.values.size());
  for (long long first = 0; first < cells; first += kPiece) {
    const long long count = std::min(kPiece, cells - first);
    const char* end = FormatCells(layout, first, count, values.values.data() + first, text.get());
    if (!sink.write(std::string_view(text.get(), static_cast<std::size_t>(end - text.get())))) return false;
  }
  return true;
}

GridEnd WriteAsciiGrid(const GridComputation& grid, int threads, platform::ByteSink& sink,
                       const std::function<void(int rowsDone)>& progress) {
  const GridLayout& layout = grid.layout();
  if (!sink.write(AsciiGridHeader(layout))) return GridEnd::WriteFailed;
  const long long cells = layout.cells();
  // Blocks small enough for several a thread, so that the threads stay busy
  // to the end, and large enough that a block's text is a good write.
  const int wanted = ThreadCount(threads);
  const long long perBlock = std::clamp<long long>(cells / (kBlocksPerThread * wanted), 1024, 16384);
  const long long blocks = (cells + perBlock - 1) / perBlock;
  const int workers = static_cast<int>(std::min<long long>(wanted, blocks));
  // Texts waiting for their turn, so that the threads go on computing while
  // the block that is due is still being computed by a thread the system has
  // set aside for a while. A block takes a free slot when it is handed out
  // and gives it back once written; the slot given back last is taken first,
  // so that the few slots in use stay in the caches. A slot's memory is
  // allocated when it is first taken: only the slots ever in use at once
  // exist (memory for every block would be faulted in, and at the end
  // unmapped, on the way to the commit).
  const std::size_t room = TextRoom(perBlock);
  const long long slotCount = std::min(
      blocks, std::max<long long>(kSlotsPerThread * workers, static_cast<long long>(kTextMemory / room)));
  std::vector<std::unique_ptr<char[]>> texts(static_cast<std::size_t>(slotCount));
  const auto values = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(workers * perBlock));
  std::vector<std::size_t> sizes(static_cast<std::size_t>(slotCount));
  std::vector<char> ready(static_cast<std::size_t>(slotCount));  // under lock
  // The free slots, the one to take next at the back; and the slot of each
  // block handed out and not yet written, block k at k % slotCount.
  std::vector<std::size_t> freeSlots(static_cast<std::size_t>(slotCount));
  for (std::size_t i = 0; i < freeSlots.size(); ++i) freeSlots[i] = freeSlots.size() - 1 - i;
  std::vector<std::size_t> slotOf(static_cast<std::size_t>(slotCount));  // under lock

  std::mutex lock;
  std::condition_variable slotFree;  // threads wait here for a slot
  long long next = 0;                // the next block to compute
  long long written = 0;             // the blocks written, in order
  bool writing = false;              // a thread is writing the blocks that are ready
  GridEnd end = GridEnd::Completed;

  // Every thread computes; whoever finishes the block that is due writes it
  // and the blocks after it that are ready by then, so that there is no
  // thread beside the computing ones and nobody waits to be woken for a
  // write. The calling thread reports the progress between its blocks.
  std::exception_ptr failure;  // under lock: the first exception of a thread
  auto compute = [&](int worker) {
    double* const cellValues = values.get() + static_cast<std::size_t>(worker) * static_cast<std::size_t>(perBlock);
    long long reported = 0;
    for (;;) {
      long long block = 0;
      std::size_t slot = 0;
      {
        std::unique_lock<std::mutex> held(lock);
        slotFree.wait(held, [&] { return end != GridEnd::Completed || next >= blocks || next - written < slotCount; });
        if (end != GridEnd::Completed || next >= blocks) return;
        block = next++;
        slot = freeSlots.back();  // there is one: fewer than slotCount blocks are out
        freeSlots.pop_back();
        slotOf[static_cast<std::size_t>(block % slotCount)] = slot;
      }
      const long long first = block * perBlock;
      const long long count = std::min(perBlock, cells - first);
      if (!texts[slot]) texts[slot] = std::make_unique_for_overwrite<char[]>(room);
      char* const text = texts[slot].get();
      const bool ok = grid.Cells(first, count, cellValues);
      if (ok) sizes[slot] = static_cast<std::size_t>(FormatCells(layout, first, count, cellValues, text) - text);
      long long done = 0;
      {
        std::unique_lock<std::mutex> held(lock);
        if (!ok) {
          if (end == GridEnd::Completed) end = GridEnd::InvalidAquifer;
          slotFree.notify_all();
          return;
        }
        ready[slot] = 1;
        if (!writing && block == written) {
          writing = true;
          while (end == GridEnd::Completed && written < blocks) {
            const std::size_t due = slotOf[static_cast<std::size_t>(written % slotCount)];
            if (!ready[due]) break;
            held.unlock();
            bool wrote = false;
            try {
              wrote = sink.write(std::string_view(texts[due].get(), sizes[due]));
            } catch (const std::bad_alloc&) {  // standard output held in memory
            }
            held.lock();
            ready[due] = 0;
            freeSlots.push_back(due);
            ++written;
            if (!wrote) end = GridEnd::WriteFailed;
            slotFree.notify_all();
          }
          writing = false;
        }
        done = written;
      }
      if (worker == 0 && progress && done != reported) {
        reported = done;
        progress(static_cast<int>(std::min(done * perBlock, cells) / layout.columns));
      }
    }
  };
  // An exception (no memory for a slot) stops every thread taking more and
  // is thrown again here once all have ended.
  auto work = [&](int worker) {
    try {
      compute(worker);
    } catch (...) {
      const std::lock_guard<std::mutex> held(lock);
      if (!failure) failure = std::current_exception();
      if (end == GridEnd::Completed) end = GridEnd::WriteFailed;
      slotFree.notify_all();
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(workers - 1));
    for (int i = 1; i < workers; ++i) {
      try {
        helpers.emplace_back(work, i);
      } catch (const std::system_error&) {  // no more threads: those started do it all
        break;
      }
    }
    work(0);
  }  // joins
  if (failure) std::rethrow_exception(failure);
  if (progress) progress(static_cast<int>(std::min(written * perBlock, cells) / layout.columns));
  return end;
}

}  // namespace kelo::cli
