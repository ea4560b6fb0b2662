// The batch commands of the command line. Each returns the exit code of
// cli.h and reports what went wrong on standard error.
#pragma once

#include <string>

namespace kelo::cli {

struct PreviewOptions {
  std::string printerFile;  // the printer bytes, e.g. kelo.prn
  std::string png;          // OUT.png: the pages go to OUT-1.png, OUT-2.png, ...
};

// Renders the printer bytes as a dot-matrix printer would print them, one
// PNG a page. Notices about the bytes (an unknown escape sequence, ...) go
// to standard error and do not fail the command.
int PreviewCommand(const PreviewOptions& options);

// The file of page `number`: "out.png" and 2 give "out-2.png"; a name
// without ".png" gets it.
std::string PreviewPageName(const std::string& base, int number);

struct GraphOptions {
  std::string file;  // the time-drawdown file
  std::string png;   // the picture, or "-" for standard output
  std::string title;
  bool reversed = false;  // the drawdown axis upside down
};

// Plots the time-drawdown file as the graph command of the menus draws it,
// 640 x 480 in the graph colours of kelo.sys (when there is one), as a PNG.
int GraphCommand(const GraphOptions& options);

}  // namespace kelo::cli
