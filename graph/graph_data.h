// The time-drawdown curve read from a graph file, held for the plot and the
// printed graph until the next graph file is read or the well field is reset.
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

extern GraphData graphData;

// Removes all records and marks the data as not loaded.
void ReleaseGraphData();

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

// Opens the file at `path` and reads it into `data` (no screen involved):
// for the command line. CannotOpen leaves `data` as it was; a file beyond
// the byte limit is OutOfMemory. `reason`, when given, gets why a file could
// not be opened or was too large to read (see platform::ReadFailureText),
// and is emptied otherwise.
GraphLoadOutcome LoadGraphFile(const std::string& path, GraphData& data, const GraphFileLimits& limits = {},
                               std::string* reason = nullptr);

// The reading of action 20 once the file is open: reads it into graphData and
// shows the message of a failure (rows 11 to 13). After a read error or when
// out of memory graphFileName returns to `savedName`; after the zero-drawdown
// refusal and on success it keeps the new name.
void LoadGraphData(platform::TextReader& file, std::string& graphFileName, const std::string& savedName,
                   std::size_t recordLimit = kMaxGraphRecords);

// Action 20: asks for a graph file (extension "dat") and reads it. A
// cancelled picker or a file that cannot be opened leave everything as it
// was.
void ReadGraphFile(std::string& graphFileName);

// Action 20 after the picker: `graphFileName` holds the name picked (unless
// cancelled), `savedName` the name before the action. A file beyond the
// byte limit (or too big for memory) is out of memory: the earlier graph is
// released as by any read that fails.
void ReadPickedGraphFile(bool cancelled, std::string& graphFileName, const std::string& savedName,
                         const GraphFileLimits& limits = {});

}  // namespace kelo
