// Reading the graph file the graph commands work on from the menus into the
// program's graph data (GraphState::data). The reader itself, without the
// screen, is graph_file.h.
#pragma once

#include <cstddef>
#include <string>

#include "graph/graph_file.h"

namespace kelo {

// The reading of action 20 once the file is open: reads it into `data` and
// shows the message of a failure (rows 11 to 13). After a read error or when
// out of memory graphFileName returns to `savedName`; after the zero-drawdown
// refusal and on success it keeps the new name.
void LoadGraphData(GraphData& data, platform::TextReader& file, std::string& graphFileName, const std::string& savedName,
                   std::size_t recordLimit = kMaxGraphRecords);

// Action 20: asks for a graph file (extension "dat") and reads it. A
// cancelled picker or a file that cannot be opened leave everything as it
// was.
void ReadGraphFile(GraphData& data, std::string& graphFileName, const std::string& startDirectory);

// Action 20 after the picker: `graphFileName` holds the name picked (unless
// cancelled), `savedName` the name before the action. A file beyond the
// byte limit (or too big for memory) is out of memory: the earlier graph is
// released as by any read that fails.
void ReadPickedGraphFile(GraphData& data, bool cancelled, std::string& graphFileName, const std::string& savedName,
                         const GraphFileLimits& limits = {});

}  // namespace kelo
