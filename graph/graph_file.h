// A graph file read into memory: the time-drawdown curve with its ranges,
// as the plot and the printed graph take it. No screen: the command line
// reads graph files with it too (graph_data.h adds the menus' side).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

namespace platform {
class TextReader;
}

struct GraphRecord {
  double time = 0;      // days
  double drawdown = 0;  // ft
};

struct GraphData {
  std::vector<GraphRecord> records;
  bool loaded = false;
  double minTime = 0, maxTime = 0, minDrawdown = 0, maxDrawdown = 0;
};

// Removes all records of `data` and marks it as not loaded.
void ReleaseGraphData(GraphData& data);

// Allocation rarely fails on Linux, so a file is refused as too big once it
// reaches this many records, far beyond any real run; a failed allocation
// is the same case.
inline constexpr std::size_t kMaxGraphRecords = 10'000'000;
// A graph file is read whole into memory first; one larger than this (30
// bytes a record as a run writes them, with room to spare) is too big in the
// same way.
inline constexpr std::size_t kMaxGraphFileBytes = std::size_t{1} << 30;

// The limits above; tests set small ones.
struct GraphFileLimits {
  std::size_t records = kMaxGraphRecords;
  std::size_t bytes = kMaxGraphFileBytes;
};

enum class GraphLoadOutcome {
  Loaded,
  CannotOpen,    // "File does not exist.  <press return>"
  ReadError,     // a token that is no number
  OutOfMemory,   // the record limit, or no memory for one more record
  ZeroDrawdown,  // no drawdown above 0: the file will not plot
};

// The text shown for an outcome (empty for Loaded).
std::string_view GraphLoadMessage(GraphLoadOutcome outcome);

// Reads the records of an opened graph file into `data`, which is emptied
// first: per record a time and a drawdown as free-format numbers, then the
// rest of the line is skipped, until the end of the file. The ranges come
// from the same pass. On every outcome but Loaded `data` holds no records
// and is not loaded.
GraphLoadOutcome ReadGraphRecords(platform::TextReader& file, GraphData& data,
                                  std::size_t recordLimit = kMaxGraphRecords);

// Opens a graph file, reading it whole: Loaded when open, else CannotOpen,
// or OutOfMemory for a file beyond `maxBytes` or too big for memory; with
// the reason in `reason` when it is given.
GraphLoadOutcome OpenGraphFile(platform::TextReader& file, const std::string& path, std::size_t maxBytes,
                               std::string* reason = nullptr);

// Opens the file at `path` and reads it into `data` (no screen involved):
// for the command line. CannotOpen leaves `data` as it was; a file beyond
// the byte limit is OutOfMemory. `reason`, when given, gets why a file could
// not be opened or was too large to read (see platform::ReadFailureText),
// and is emptied otherwise.
GraphLoadOutcome LoadGraphFile(const std::string& path, GraphData& data, const GraphFileLimits& limits = {},
                               std::string* reason = nullptr);

}  // namespace kelo
