#include "graph/graph_data.h"

#include <cerrno>
#include <new>

#include "platform/cp437.h"
#include "platform/text_reader.h"
#include "screen/file_picker.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

GraphData graphData;

namespace {

constexpr double kRangeStart = 200000000;  // what the minima start from

void Discard(GraphData& data) {
  data.records.clear();
  data.records.shrink_to_fit();
  data.loaded = false;
}

// `path`: the file looked for, named in the message of a file not there.
void ShowFailure(GraphLoadOutcome outcome, const std::string& path = "") {
  if (outcome == GraphLoadOutcome::CannotOpen)
    NoticeBox(1, 11, 80, 13, "File does not exist: " + platform::Cp437FromUtf8(path, path.size()) + "  <press return>");
  else
    MessageBox(1, 11, 80, 13, GraphLoadMessage(outcome));
}

}  // namespace

void ReleaseGraphData() { Discard(graphData); }

std::string_view GraphLoadMessage(GraphLoadOutcome outcome) {
  switch (outcome) {
    case GraphLoadOutcome::Loaded: break;
    case GraphLoadOutcome::CannotOpen: return "File does not exist.  <press return>";
    case GraphLoadOutcome::ReadError: return "Error in reading file!!  File may not be proper format.";
    case GraphLoadOutcome::OutOfMemory: return "Out of memory! File to Big or not enough memory present";
    case GraphLoadOutcome::ZeroDrawdown: return "File will not plot.  Zero DrawDown on this well";
  }
  return "";
}

GraphLoadOutcome ReadGraphRecords(platform::TextReader& file, GraphData& data, std::size_t recordLimit) {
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
      file.skipLine();
      if (r.time > data.maxTime) data.maxTime = r.time;
      if (r.time < data.minTime) data.minTime = r.time;
      if (r.drawdown > data.maxDrawdown) data.maxDrawdown = r.drawdown;
      if (r.drawdown < data.minDrawdown) data.minDrawdown = r.drawdown;
      data.records.push_back(r);
      // Room for one more record, the last one of the file included.
      if (data.records.size() >= recordLimit) {
        Discard(data);
        return GraphLoadOutcome::OutOfMemory;
      }
      if (data.records.size() == data.records.capacity()) data.records.reserve(data.records.size() * 2);
    }
  } catch (const std::bad_alloc&) {
    Discard(data);
    return GraphLoadOutcome::OutOfMemory;
  }
  if (data.maxDrawdown == 0) {
    Discard(data);
    return GraphLoadOutcome::ZeroDrawdown;
  }
  data.loaded = true;
  return GraphLoadOutcome::Loaded;
}

namespace {

// Opens a graph file: Loaded when open, else CannotOpen or OutOfMemory,
// with the reason in `reason` when it is given.
GraphLoadOutcome OpenGraphFile(platform::TextReader& file, const std::string& path, std::size_t maxBytes,
                               std::string* reason = nullptr) {
  if (reason != nullptr) reason->clear();
  try {
    if (file.open(path, maxBytes)) return GraphLoadOutcome::Loaded;
  } catch (const std::bad_alloc&) {
    return GraphLoadOutcome::OutOfMemory;
  }
  if (reason != nullptr) *reason = platform::ReadFailureText(path, file.openStatus(), errno, maxBytes);
  return file.openStatus() == platform::FileStatus::TooLarge ? GraphLoadOutcome::OutOfMemory
                                                              : GraphLoadOutcome::CannotOpen;
}

}  // namespace

GraphLoadOutcome LoadGraphFile(const std::string& path, GraphData& data, const GraphFileLimits& limits,
                               std::string* reason) {
  platform::TextReader file;
  const GraphLoadOutcome opened = OpenGraphFile(file, path, limits.bytes, reason);
  if (opened != GraphLoadOutcome::Loaded) {
    if (opened == GraphLoadOutcome::OutOfMemory) Discard(data);
    return opened;
  }
  return ReadGraphRecords(file, data, limits.records);
}

void LoadGraphData(platform::TextReader& file, std::string& graphFileName, const std::string& savedName,
                   std::size_t recordLimit) {
  const GraphLoadOutcome outcome = ReadGraphRecords(file, graphData, recordLimit);
  file.close();
  if (outcome == GraphLoadOutcome::Loaded) return;
  ShowFailure(outcome);
  if (outcome != GraphLoadOutcome::ZeroDrawdown) graphFileName = savedName;
}

void ReadPickedGraphFile(bool cancelled, std::string& graphFileName, const std::string& savedName,
                         const GraphFileLimits& limits) {
  if (cancelled) {
    graphFileName = savedName;
    return;
  }
  platform::TextReader file;
  const GraphLoadOutcome opened = OpenGraphFile(file, graphFileName, limits.bytes);
  if (opened != GraphLoadOutcome::Loaded) {
    // The file is read whole when opened: one too big is out of memory, and
    // the earlier graph is gone as after any failed read.
    if (opened == GraphLoadOutcome::OutOfMemory) ReleaseGraphData();
    ShowFailure(opened, graphFileName);
    graphFileName = savedName;
    return;
  }
  LoadGraphData(file, graphFileName, savedName, limits.records);
  SetCursorVisible(false);
}

void ReadGraphFile(std::string& graphFileName) {
  const std::string savedName = graphFileName;
  graphFileName.clear();
  bool cancelled = false;
  PickFile("dat", false, graphFileName, cancelled);
  ReadPickedGraphFile(cancelled, graphFileName, savedName);
}

}  // namespace kelo
