/*
 * Turns the command line into a Request and passes it to one command function or to the
 * full-screen program. Main binds CLI11 options to the fields of the Request, so parsing fills
 * them in directly. Requests for help or the version and usage errors leave the parser as
 * exceptions, which Main turns into output and an exit code. Once parsing succeeds, Dispatch picks
 * the work by the subcommand given. Exceptions from that work reach the outer handlers and count
 * as internal errors.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>

#include "app/app.h"
#include "cli/commands.h"
#include "cli/full_screen.h"
#include "cli/project_input.h"
#include "cli/report.h"
#include "platform/batch_io.h"
#include "platform/replace_file.h"

namespace kelo::cli {

namespace {

constexpr const char* kDescription =
    "Kelo computes the drawdown of a well field in a confined or unconfined aquifer.\n"
    "Without a command it starts the full-screen program in the terminal; the\n"
    "commands below do the same work from the shell.";

// This text repeats the meaning of the kExit constants returned below, so a change to one needs a
// change to the other.
constexpr const char* kFooter =
    "Exit status:\n"
    "  0  done\n"
    "  1  an input file was refused or could not be read, an output could not be\n"
    "     written, or (full screen) there is no terminal\n"
    "  2  the command line is wrong, or (full screen) a start-up file such as the\n"
    "     menu file is malformed\n"
    "  3  out of memory or an unexpected internal error\n"
    "\n"
    "Messages go to standard error as \"kelo: FILE: what is wrong\".\n"
    "See kelo(1) for the full-screen keys and the files.";

// What the command line asked for.
struct Request {
  // Empty means that no project was named; Dispatch then starts with an empty well field.
  std::string project;  // for the full-screen program
  // The parser writes a member only when its option is given, so the others keep the defaults of
  // their structs.
  RunOptions run;
  GraphOptions graph;
  PreviewOptions preview;
  GridOptions grid;
  MapOptions map;
};

// Help and version text; as GNU programs do, one that cannot be written
// (a full disk, a closed pipe) is a failure.
int WriteStandardOutput(const std::string& text) {
  std::string error;
  // The name "-" stands for standard output here, as it does in the options of the commands.
  if (platform::WriteOutput("-", text, error)) return kExitSuccess;
  ReportOutputError("-", error);
  return kExitFailure;
}

// The titles of the report and of the graph are typed into 60 columns in
// the full screen: a longer one is refused rather than cut.
CLI::Validator TitleLength() {
  constexpr std::size_t kMaxTitle = 60;
  // CLI11 takes an empty string as acceptance and anything else as the error message. A title of
  // 60 passes; one of 61 is refused with "the title has 61 characters; at most 60 fit".
  return CLI::Validator(
      [](const std::string& title) {
        if (title.size() <= kMaxTitle) return std::string();
        return "the title has " + std::to_string(title.size()) + " characters; at most " + std::to_string(kMaxTitle) +
               " fit";
      },
      "");  // the option's own help says it
}

int Dispatch(CLI::App& app, const Request& request) {
  // A command stopped by Ctrl-C or a kill leaves no temporary file beside
  // its output (the full-screen program's own handlers do the same).
  if (!app.get_subcommands().empty()) platform::RemoveUnfinishedFilesOnTermination();
  // The parser admits at most one subcommand, so the order of these tests does not matter.
  if (app.got_subcommand("run")) return RunCommand(request.run);
  if (app.got_subcommand("graph")) return GraphCommand(request.graph);
  if (app.got_subcommand("preview")) return PreviewCommand(request.preview);
  if (app.got_subcommand("grid")) return GridCommand(request.grid);
  if (app.got_subcommand("map")) return MapCommand(request.map);
  // From here on no subcommand was given, and the full-screen program runs.
  if (request.project.empty()) return RunFullScreen(nullptr);
  const auto field = ReadProject(request.project);
  if (!field) return kExitFailure;
  // The pointer is only lent: field keeps the project alive until the full-screen program returns.
  return RunFullScreen(field.get());
}

}  // namespace

int Main(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's name, so "kelo run a.kel" gives "run" and "a.kel".
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Main(arguments);
}

// Builds the parser, parses and dispatches. The outer try encloses all three, so an exception
// derived from std::exception becomes a message and an exit code instead of ending the process.
int Main(const std::vector<std::string>& arguments) {
  try {
    CLI::App app(kDescription, "kelo");
    app.set_version_flag("-V,--version", "kelo " + versionText);
    app.footer(kFooter);
    // None is allowed because the bare command starts the full-screen program; naming two is a
    // usage error.
    app.require_subcommand(0, 1);

    // Declared before the options because they hold references to its members, which the parser
    // writes to later.
    Request request;
    app.add_option("PROJECT", request.project,
                   "a project file (.kel) to start the full-screen program with, as F3 would load it");

    CLI::App* run = app.add_subcommand(
        "run", "Run a project and write its X,Y,Z file, time-drawdown file or report as the menus do, or a CSV table");
    run->add_option("PROJECT", request.run.project, "the project file (.kel)")->required();
    // The option is kept in a variable so that --elevation and --step can require it: either one
    // without --xyz is a usage error.
    CLI::Option* xyz = run->add_option(
        "--xyz", request.run.xyz,
        "write the X,Y,Z file (after the last time step, or --step) to this file, - for standard output");
    // Both ends of the range are accepted.
    run->add_option("--elevation", request.run.elevation, "the elevation of Z for the X,Y,Z file (default 0)")
        ->check(CLI::Range(0, 32767))
        ->needs(xyz);
    // Steps count from 1, so the check refuses 0 and negative numbers while parsing.
    run->add_option("--step", request.run.step, "the time step of the X,Y,Z file, 1 for the first (default: the last)")
        ->check(CLI::PositiveNumber)
        ->needs(xyz);
    run->add_option("--dat", request.run.dat,
                    "write the time-drawdown file of the --point (at least 3 time steps) to this file, - for "
                    "standard output");
    run->add_option("--point", request.run.point, "the name of the observation point of the --dat file");
    // Kept for --title, which has a meaning only when a report is written.
    CLI::Option* report = run->add_option("--report", request.run.report,
                    "write the printed report (the bytes sent to the printer) to this file, - for standard output");
    run->add_option("--title", request.run.title, "the title of the report (at most 60 characters)")
        ->check(TitleLength())
        ->needs(report);
    run->add_option("--csv", request.run.csv,
                    "write the drawdown of every observation point and time step, with each pumping well's share, "
                    "as a CSV table to this file, - for standard output");

    CLI::App* graph =
        app.add_subcommand("graph", "Plot a time-drawdown file as the graph command draws it, 640 x 480, as a PNG");
    graph->add_option("FILE", request.graph.file, "the time-drawdown file (.dat)")->required();
    graph->add_option("--png", request.graph.png, "the picture to write, - for standard output")->required();
    graph->add_option("--title", request.graph.title, "the title above the graph (at most 60 characters)")
        ->check(TitleLength());
    // The exclamation mark makes --no-reversed store false in the same member that --reversed sets
    // to true.
    graph->add_flag("--reversed,!--no-reversed", request.graph.reversed,
                    "the drawdown axis as F8 first shows it, the smallest drawdown at the bottom (the default); "
                    "--no-reversed turns it the other way up, as F9 does");

    CLI::App* preview = app.add_subcommand(
        "preview", "Draw what the printer would print (the ESC/P bytes of kelo.prn), one PNG a page");
    preview->add_option("PRINTFILE", request.preview.printerFile, "the printer bytes, e.g. kelo.prn")->required();
    preview
        ->add_option("--png", request.preview.png, "OUT.png: page 1 is written to OUT-1.png, page 2 to OUT-2.png, ...")
        ->required();

    CLI::App* grid = app.add_subcommand(
        "grid", "Write the drawdown on a regular grid as an ESRI ASCII grid, a GeoTIFF, contour lines and well layers");
    grid->add_option("PROJECT", request.grid.project, "the project file (.kel)")->required();
    grid->add_option("--cell", request.grid.cell, "the side of a square cell, ft")->required();
    // The option takes exactly four values, and the parser refuses fewer.
    grid->add_option("--extent", request.grid.extent,
                     "XMIN YMIN XMAX YMAX in ft (default: the pumping wells with a margin)")
        ->expected(4);
    grid->add_option("--time", request.grid.time, "days into the run (default: the end of the last time step)");
    grid->add_option("--elevation", request.grid.elevation,
                     "write the water level: this elevation less the drawdown (default: the drawdown)");
    grid->add_option("--threads", request.grid.threads, "threads to compute on, at most 1024 (default 0: all cores)");
    grid->add_option("--asc", request.grid.asc, "the ESRI ASCII grid to write, - for standard output");
    grid->add_option("--tif", request.grid.tif, "write the grid as a GeoTIFF (32-bit float, no data where dewatered)");
    grid->add_option("--contours", request.grid.contours,
                     "write the contour lines (attribute drawdown_ft) to this .gpkg, .geojson or .shp file");
    grid->add_option("--interval", request.grid.interval,
                     "ft between contour lines (default: a round interval giving about ten lines)");
    grid->add_option("--wells", request.grid.wells,
                     "write the pumping wells and the observation points as points to this .gpkg, .geojson or .shp "
                     "file (the points go to NAME_observation.geojson or .shp beside one of those)");
    grid->add_option("--crs", request.grid.crs,
                     "the coordinate system of the layers, e.g. EPSG:2229, also written to the ASCII grid's .prj "
                     "(default: none)");

    CLI::App* map = app.add_subcommand(
        "map", "Draw the drawdown at one time as a contour map (PNG, SVG or PDF), with the wells, legend and title");
    map->add_option("PROJECT", request.map.project, "the project file (.kel)")->required();
    map->add_option("OUT", request.map.output, "the map to write: .png, .svg or .pdf; - for standard output")
        ->required();
    map->add_option("--format", request.map.format, "png, svg or pdf (default: by the extension of OUT)");
    map->add_option("--time", request.map.time, "days into the run (default: the end of the last time step)");
    map->add_option("--step", request.map.step, "the end of this time step (1, 2, ...) instead of --time");
    // As for the grid command, four values are needed.
    map->add_option("--extent", request.map.extent,
                    "XMIN YMIN XMAX YMAX in ft (default: the pumping wells with a margin)")
        ->expected(4);
    map->add_option("--cell", request.map.cell, "the side of a grid cell, ft (default: 1/400 of the map's side)");
    map->add_option("--interval", request.map.interval,
                    "ft between contour lines (default: a round interval giving about ten lines)");
    map->add_option("--size", request.map.size, "WIDTHxHEIGHT or WIDTH of a PNG in pixels (default 1650x1275)");
    map->add_option("--title", request.map.title, "the project's name in the title block (default: the file's name)");
    map->add_option("--threads", request.map.threads, "threads to compute on, at most 1024 (default 0: all cores)");

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
      app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      // This handler and the two after it have to stand before the one for ParseError, from which
      // their exception types derive; otherwise asking for help would count as an error. After a
      // subcommand, as in "kelo run --help", CLI11 gives that command's help.
      return WriteStandardOutput(app.help());
    } catch (const CLI::CallForAllHelp&) {
      return WriteStandardOutput(app.help("", CLI::AppFormatMode::All));
    } catch (const CLI::CallForVersion&) {
      return WriteStandardOutput("kelo " + versionText + "\n");
    } catch (const CLI::ParseError& e) {
      // Unknown options, missing required ones and values refused by a check all end here, with
      // both lines on standard error.
      ReportError(e.what());
      std::fputs("Try 'kelo --help' for more information.\n", stderr);
      return kExitUsage;
    }
    // Stands outside the inner try, so that an exception thrown by a command is not mistaken for a
    // usage error.
    return Dispatch(app, request);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, so that running out of memory gets a plain
    // message.
    ReportError("out of memory");
    return kExitInternal;
  } catch (const std::exception& e) {
    // Any other standard exception is reported with its own text and shares the exit code for
    // internal errors.
    ReportError(e.what());
    return kExitInternal;
  }
}

}  // namespace kelo::cli
