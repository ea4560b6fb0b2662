/*
 * Turns a graph file into records and their ranges, reporting failures as outcomes instead of
 * exceptions when memory runs out. LoadGraphFile opens the file and then reads it, while the menus
 * call the same two steps separately. Once reading starts the earlier graph is gone, so a failed
 * read leaves no graph at all, whereas a file that cannot be opened leaves the old one in place.
 */
#include "graph/graph_file.h"

#include <cerrno>
#include <new>

#include "platform/text_reader.h"

namespace kelo {

namespace {

constexpr double kRangeStart = 200000000;  // what the minima start from

// clear() alone keeps the vector's capacity; shrink_to_fit asks for the memory back as well. The
// ranges keep their old values, so they mean something only while `loaded` is true.
void Discard(GraphData& data) {
  data.records.clear();
  data.records.shrink_to_fit();
  data.loaded = false;
}

}  // namespace

void ReleaseGraphData(GraphData& data) { Discard(data); }

std::string_view GraphLoadMessage(GraphLoadOutcome outcome) {
  switch (outcome) {
    case GraphLoadOutcome::Loaded: break;
    case GraphLoadOutcome::CannotOpen: return "File does not exist.  <press return>";
    case GraphLoadOutcome::ReadError: return "Error in reading file!!  File may not be proper format.";
    case GraphLoadOutcome::OutOfMemory: return "Out of memory! File to Big or not enough memory present";
    case GraphLoadOutcome::ZeroDrawdown: return "File will not plot.  Zero DrawDown on this well";
  }
  // Reached for Loaded. The switch has no default, so a compiler can warn when a new outcome lacks
  // a text.
  return "";
}

GraphLoadOutcome ReadGraphRecords(platform::TextReader& file, GraphData& data, std::size_t recordLimit) {
  // Released before reading, so that the old and the new graph need not fit in memory together.
  Discard(data);
  data.maxTime = 0;
  data.maxDrawdown = 0;
  data.minTime = kRangeStart;
  data.minDrawdown = kRangeStart;
  try {
    while (!file.atEnd()) {
      GraphRecord r;
      if (!file.tryReadReal(r.time) || !file.tryReadReal(r.drawdown)) {
        Discard(data);
        return GraphLoadOutcome::ReadError;
      }
      // Further columns are dropped here, so the next time value comes from the start of a new
      // line.
      file.skipLine();
      if (r.time > data.maxTime) data.maxTime = r.time;
      if (r.time < data.minTime) data.minTime = r.time;
      if (r.drawdown > data.maxDrawdown) data.maxDrawdown = r.drawdown;
      if (r.drawdown < data.minDrawdown) data.minDrawdown = r.drawdown;
      data.records.push_back(r);
      // Room for one more record, the last one of the file included.
      if (data.records.size() >= recordLimit) {
        // The limit itself is already refused: with a limit of 3, two records load and the third
        // ends the read.
        Discard(data);
        return GraphLoadOutcome::OutOfMemory;
      }
      // Doubling keeps reallocation rare: 4 records in a capacity of 4 reserve 8.
      if (data.records.size() == data.records.capacity()) data.records.reserve(data.records.size() * 2);
    }
  } catch (const std::bad_alloc&) {
    Discard(data);
    return GraphLoadOutcome::OutOfMemory;
  }
  // The maximum started at 0, so drawdowns of 0 and -2 leave it there, as does a file without
  // records.
  if (data.maxDrawdown == 0) {
    Discard(data);
    return GraphLoadOutcome::ZeroDrawdown;
  }
  data.loaded = true;
  return GraphLoadOutcome::Loaded;
}

GraphLoadOutcome OpenGraphFile(platform::TextReader& file, const std::string& path, std::size_t maxBytes,
                               std::string* reason) {
  if (reason != nullptr) reason->clear();
  try {
    if (file.open(path, maxBytes)) return GraphLoadOutcome::Loaded;
  } catch (const std::bad_alloc&) {
    return GraphLoadOutcome::OutOfMemory;
  }
  // errno is passed on right after the failed open, before a later call can overwrite it.
  if (reason != nullptr) *reason = platform::ReadFailureText(path, file.openStatus(), errno, maxBytes);
  return file.openStatus() == platform::FileStatus::TooLarge ? GraphLoadOutcome::OutOfMemory
                                                              : GraphLoadOutcome::CannotOpen;
}

GraphLoadOutcome LoadGraphFile(const std::string& path, GraphData& data, const GraphFileLimits& limits,
                               std::string* reason) {
  platform::TextReader file;
  const GraphLoadOutcome opened = OpenGraphFile(file, path, limits.bytes, reason);
  if (opened != GraphLoadOutcome::Loaded) {
    // ReadPickedGraphFile follows the same rule for the menus, so a change here belongs there too.
    if (opened == GraphLoadOutcome::OutOfMemory) ReleaseGraphData(data);
    return opened;
  }
  return ReadGraphRecords(file, data, limits.records);
}

}  // namespace kelo
