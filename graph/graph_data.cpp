#include "graph/graph_data.h"

#include "platform/cp437.h"
#include "platform/text_reader.h"
#include "screen/file_picker.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

// `path`: the file looked for, named in the message of a file not there.
void ShowFailure(GraphLoadOutcome outcome, const std::string& path = "") {
  if (outcome == GraphLoadOutcome::CannotOpen)
    NoticeBox(1, 11, 80, 13, "File does not exist: " + platform::Cp437FromUtf8(path, path.size()) + "  <press return>");
  else
    MessageBox(1, 11, 80, 13, GraphLoadMessage(outcome));
}

}  // namespace

void LoadGraphData(GraphData& data, platform::TextReader& file, std::string& graphFileName, const std::string& savedName,
                   std::size_t recordLimit) {
  const GraphLoadOutcome outcome = ReadGraphRecords(file, data, recordLimit);
  file.close();
  if (outcome == GraphLoadOutcome::Loaded) return;
  ShowFailure(outcome);
  if (outcome != GraphLoadOutcome::ZeroDrawdown) graphFileName = savedName;
}

void ReadPickedGraphFile(GraphData& data, bool cancelled, std::string& graphFileName, const std::string& savedName,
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
    if (opened == GraphLoadOutcome::OutOfMemory) ReleaseGraphData(data);
    ShowFailure(opened, graphFileName);
    graphFileName = savedName;
    return;
  }
  LoadGraphData(data, file, graphFileName, savedName, limits.records);
  SetCursorVisible(false);
}

void ReadGraphFile(GraphData& data, std::string& graphFileName, const std::string& startDirectory) {
  const std::string savedName = graphFileName;
  graphFileName.clear();
  const bool picked = PickFile("dat", false, startDirectory, graphFileName);
  ReadPickedGraphFile(data, !picked, graphFileName, savedName);
}

}  // namespace kelo
