// The batch commands of the command line. Each returns the exit code of
// cli.h and reports what went wrong on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wellfield/wellfield.h"

namespace kelo::cli {

struct PreviewOptions {
  std::string printerFile;  // the printer bytes, e.g. kelo.prn
  std::string png;          // OUT.png: the pages go to OUT-1.png, OUT-2.png, ...
};

// Renders the printer bytes as a dot-matrix printer would print them, one
// PNG a page. Notices about the bytes (an unknown escape sequence, ...) go
// to standard error and do not fail the command.
int PreviewCommand(const PreviewOptions& options);

struct RunOptions {
  std::string project;
  std::string xyz;  // outputs: a file, "-" for standard output, empty for none
  std::string dat;
  std::string report;
  int elevation = 0;  // of Z in the X,Y,Z file, 0 to 32767
  int step = 0;       // the time step of the X,Y,Z file, 1-based; 0 for the last
  std::string point;  // the observation point of the time-drawdown file
  std::string title;  // of the report
  std::string csv;    // the drawdowns of every point and step as a table
};

// Runs the project as the full-screen run does and writes the chosen
// outputs with the same writers: the X,Y,Z file, the time-drawdown file of
// one point, the printed report.
int RunCommand(const RunOptions& options);

// The first observation point whose name is `name` (blanks around either
// not counted), 1-based; else the one point whose name differs from it only
// in letter case; 0 when there is none, or more than one of the latter.
int FindObservationPoint(const WellField& field, std::string_view name);

struct GraphOptions {
  std::string file;  // the time-drawdown file
  std::string png;   // the picture, or "-" for standard output
  std::string title;
  bool reversed = true;  // the drawdown axis as F8 first shows it (Y-Reversed True): the smallest drawdown at the bottom
};

// Plots the time-drawdown file as the graph command of the menus draws it,
// 640 x 480 in the graph colours of kelo.sys (when there is one), as a PNG.
int GraphCommand(const GraphOptions& options);

struct GridOptions {
  std::string project;
  double cell = 0;             // ft
  std::vector<double> extent;  // empty, or XMIN YMIN XMAX YMAX in ft
  std::optional<double> time;  // days into the run; the end of the last step without it
  std::optional<double> elevation;
  std::string asc;  // the ESRI ASCII grid, or "-" for standard output
  int threads = 0;  // 0: all cores
  // GIS layers (files only; empty for none): a GeoTIFF, the contour lines and
  // the wells, labelled with the coordinate system `crs` when one is given.
  std::string tif;
  std::string contours;
  std::string wells;
  std::string crs;
  std::optional<double> interval;  // ft between contours; a round one without it
};

// Writes the drawdown (or, with an elevation, the water level) of the
// project on a regular grid as an ESRI ASCII grid and as GIS layers.
int GridCommand(const GridOptions& options);

struct MapOptions {
  std::string project;
  std::string output;  // .png, .svg or .pdf, or "-" with --format
  std::string format;  // png, svg or pdf; by the output's extension without it
  std::optional<double> time;
  std::optional<int> step;
  std::vector<double> extent;  // empty, or XMIN YMIN XMAX YMAX in ft
  std::optional<double> cell;  // ft; 1/400 of the extent's longer side without it
  std::optional<double> interval;
  std::string size;   // WIDTHxHEIGHT or WIDTH, pixels of a PNG
  std::string title;  // the project's name in the title block; the file's name without it
  int threads = 0;
};

// Draws the drawdown map of the project at one time.
int MapCommand(const MapOptions& options);

}  // namespace kelo::cli
