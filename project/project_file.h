// The project file without any screen: the exact bytes a save writes, the
// reader that refuses anything it cannot take whole, and both on a path.
//
// The file is lines ended by CR LF: the title line, the pumping wells (name
// line, then x, y, discharge and days before on one line), the layout
// keyword "Grid" (with the six grid lines) or "Random", the observation
// points (name line, then x and y), the step length and count, the aquifer
// keyword and its values. Numbers are written w:d and read free-format,
// separated by blanks or line ends; the rest of the line a record's last
// number stands on is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "wellfield/wellfield.h"

namespace kelo {

inline constexpr std::string_view kProjectTitleLine = "Kelo well program";
// Limits of what the reader takes: a project file of the largest well field
// is a few hundred kilobytes and its longest line a few hundred characters.
inline constexpr std::size_t kMaxProjectFileBytes = 8u << 20;
inline constexpr std::size_t kMaxProjectLineLength = 4096;

struct ProjectFileError {
  int line;             // counted from 1; 1 also when the title line is wrong
  std::string message;  // what is wrong, without the file's name
};

// The bytes of the project file of `field`. Every value is written w:d as
// the format gives it, except that a value the d decimals would change on
// reading back gets the decimals it needs, and a value that fills its field
// gets one blank before it when a number precedes it on the line.
std::string ProjectFileText(const WellField& field);

// Reads a whole project file into `into`. On success the wells and points
// are replaced entirely and the aquifer, time stepping and (for "Grid") grid
// overwritten; what the file does not hold stays as `into` had it, and
// stepMinutes follows stepDays. On a refusal `into` is left exactly as it
// was.
std::optional<ProjectFileError> ParseProjectFile(std::string_view bytes, WellField& into);

// The text shown for a refusal: "<file> line <n>: <message>".
std::string DescribeProjectFileError(const std::string& fileName, const ProjectFileError& error);

// Reads the project file at `path` into `into` (see ParseProjectFile;
// mainFileName is not touched). nullopt when done, else the refusal as a
// sentence naming the file (and the line, when one is to blame); `into` is
// unchanged then.
std::optional<std::string> ReadProjectFile(const std::string& path, WellField& into);

// How a write of a project file went: Done; NotCreated when no file can be
// made at `path` (no such directory, no permission, a directory or a
// write-protected file of that name); NotWritten when it was begun but not
// completed (a full disk, a directory turned read-only). The old file is
// untouched unless Done.
enum class ProjectWrite { Done, NotCreated, NotWritten };

// Writes `field` to `path` through a temporary file beside it, renamed over
// the old file only when every byte is written and flushed. `error` gets the
// errno of a failure.
ProjectWrite WriteProjectFile(const std::string& path, const WellField& field, int& error);

// The same, for callers without the screen: nullopt when done, else why not
// as a sentence naming the file.
std::optional<std::string> WriteProjectFile(const std::string& path, const WellField& field);

}  // namespace kelo
