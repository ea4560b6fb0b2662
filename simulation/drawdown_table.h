// The drawdowns of a run as a table for spreadsheets and pandas: a header
// row, then one row per observation point and time step with the point's
// name and place, the time, the total drawdown (and, for an unconfined
// aquifer, the water-table corrected one and whether the aquifer is
// dewatered there) and each pumping well's share in a column of its own.
// Comma-separated, fields quoted where they must be, lines ending in CR LF;
// numbers in the shortest form that reads back as the computed value, so
// that the shares add up to the total as the run added them.
#pragma once

#include <string>
#include <vector>

#include "platform/staged_file.h"
#include "simulation/drawdown_run.h"
#include "wellfield/wellfield.h"

namespace kelo {

// Everything written to `sink` and flushed; on InvalidAquifer or WriteFailed
// what reached the sink is no complete table.
RunEnd WriteDrawdownTable(const WellField& field, platform::ByteSink& sink);

// To a file through a temporary file beside it, as WriteXyzFile.
RunEnd WriteDrawdownTable(const WellField& field, const std::string& path, int& error);

// The column names of the wells: each well's name without the blanks around
// it; "well N" for a blank name and for a name an earlier well has.
std::vector<std::string> WellColumnNames(const WellField& field);

}  // namespace kelo
