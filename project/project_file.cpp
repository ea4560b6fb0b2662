/*
 * Writes a well field as lines of plain text and reads such text back. The values carry no labels,
 * so ProjectFileText() and Parse() must take them in the same order. On the way in, ProjectReader
 * hands Parse() a line or a number at a time and throws a Refusal at the first bad one, which
 * ParseProjectFile() catches and returns as line and message. On the way out, the whole text is
 * built in memory and then goes through a staged file.
 */
#include "project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/safe_open.h"
#include "platform/staged_file.h"
#include "text/format.h"
#include "text/number_text.h"

namespace kelo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Ctrl-Z, the DOS end-of-text mark: reading stops at the first one, and writing adds none.
constexpr char kEndOfFileMark = 26;

// ---- Writing

std::string_view Trimmed(const char* text, std::size_t n) {
  std::string_view s(text, n);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// `value` as w:d, with as many more decimals as reading it back needs; a
// value no fixed form up to 17 decimals holds (a tiny one) takes the
// shortest form that reads back exactly.
void AppendReal(std::string& out, double value, int width, int decimals, bool afterNumber) {
  // Room for the longest fixed form: a sign, 309 digits, a point and 17 decimals make 328
  // characters.
  char buffer[400];
  std::size_t n = 0;
  bool exact = false;
  // Adds a decimal until the text reads back as the same double. Starting from 3 decimals, 2.5
  // stays 2.500, while 0.12345 fails with 3 and 4 and is written with 5.
  for (int d = decimals; d <= 17 && !exact; ++d) {
    n = text::FormatFixedTo(buffer, sizeof buffer, value, width, d);
    double back = 0;
    exact = text::ParseDecimalReal(Trimmed(buffer, n), back) && back == value;
  }
  if (!exact) {
    char shortest[64];
    // Reached by a value like 1e-20, which is all zeros at 17 decimals. The short form is padded
    // to the width by hand, so that it is right-aligned like the others.
    const auto result = std::to_chars(shortest, shortest + sizeof shortest, value);
    const std::size_t length = static_cast<std::size_t>(result.ptr - shortest);
    const std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
    n = 0;
    while (n < pad) buffer[n++] = ' ';
    for (std::size_t i = 0; i < length; ++i) buffer[n++] = shortest[i];
  }
  // A number that fills its field would run into the one before it.
  if (afterNumber && n > 0 && buffer[0] != ' ') out.push_back(' ');
  out.append(buffer, n);
}

void AppendRealLine(std::string& out, double value, int width, int decimals) {
  AppendReal(out, value, width, decimals, false);
  out.append(kLineEnd);
}

void AppendIntegerLine(std::string& out, long long value, int width) {
  out.append(text::FormatInteger(value, width));
  out.append(kLineEnd);
}

void AppendTextLine(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

// ---- Reading

struct Refusal {
  // Counted from 1; for a file that ends early it is the line after the last one read.
  int line;
  std::string message;
};

// A token of a refused line, shown in the message: printable ASCII only and
// short.
std::string Shown(std::string_view token) {
  std::string s;
  for (char c : token.substr(0, 16)) s.push_back(c >= 32 && c < 127 ? c : '?');
  if (token.size() > 16) s += "...";
  return s;
}

// Walks the text once, front to back. It keeps only a view, so the bytes must outlive it. pos_ is
// the start of the next line and line_ the number of the line last read, from which the refusals
// take theirs.
class ProjectReader {
 public:
  explicit ProjectReader(std::string_view bytes) : data_(bytes) {
    const std::size_t mark = data_.find(kEndOfFileMark);
    if (mark != std::string_view::npos) data_ = data_.substr(0, mark);
  }

  int line() const { return line_; }

  // The next line without its end; false at the end of the file.
  bool nextLine(std::string_view& text) {
    // A line end at the very end of the data does not start another, empty line.
    if (pos_ >= data_.size()) return false;
    ++line_;
    std::size_t end = pos_;
    while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n') ++end;
    text = data_.substr(pos_, end - pos_);
    // CR LF, LF or a lone CR.
    pos_ = end;
    // Taking a CR and the LF after it together keeps the line numbers right: CR LF LF is one line
    // end and then an empty line.
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n' && (pos_ == end || data_[end] == '\r')) ++pos_;
    if (text.size() > kMaxProjectLineLength) {
      throw Refusal{line_, "line longer than " + std::to_string(kMaxProjectLineLength) + " characters"};
    }
    return true;
  }

  std::string_view requireLine(std::string_view what) {
    std::string_view text;
    if (!nextLine(text)) throw Refusal{line_ + 1, "the file ends early: " + std::string(what) + " expected"};
    return text;
  }

  // The line's first `maxLength` characters (a name or a keyword).
  std::string textLine(std::string_view what, std::size_t maxLength) {
    return std::string(requireLine(what).substr(0, maxLength));
  }

  // The numbers from the next line on: numbers are separated by blanks and
  // line ends, so one may stand on a later line than the one before it.
  // The rest of the line of the last one is skipped.
  template <std::size_t N>
  void realLine(std::string_view what, double (&values)[N]) {
    // The array's size sets how many numbers are read. The rest of the last line is skipped simply
    // because this local view is dropped, so a name that follows is read from a fresh line.
    std::string_view text = requireLine(what);
    for (double& value : values) {
      const std::string_view token = nextNumber(text, what);
      if (!text::ParseDecimalReal(token, value) || !std::isfinite(value)) {
        throw Refusal{line_, std::string(what) + ": \"" + Shown(token) + "\" is not a number"};
      }
    }
  }

  double realLine(std::string_view what) {
    double value[1];
    realLine(what, value);
    return value[0];
  }

  int integerLine(std::string_view what, int low, int high) {
    std::string_view text = requireLine(what);
    const std::string_view token = nextNumber(text, what);
    // Held in 64 bits so that the range test comes before the narrowing to int; both limits are
    // allowed values.
    std::int64_t value = 0;
    if (!text::ParseDecimalInteger(token, value)) {
      throw Refusal{line_, std::string(what) + ": \"" + Shown(token) + "\" is not a whole number"};
    }
    if (value < low || value > high) {
      throw Refusal{line_, std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
                               ", not " + Shown(token)};
    }
    return static_cast<int>(value);
  }

  // True when nothing but blank lines is left.
  bool onlyBlanksLeft() const {
    for (std::size_t i = pos_; i < data_.size(); ++i) {
      // The cast matters where char is signed: a byte above 127 would be negative and pass for a
      // blank.
      if (static_cast<unsigned char>(data_[i]) > 32) return false;
    }
    return true;
  }

 private:
  // The next number's text in `text` or, when that holds no more, on the
  // lines after it.
  std::string_view nextNumber(std::string_view& text, std::string_view what) {
    // Moves on through blank lines until a number turns up. `text` is the caller's own view, so it
    // ends up behind the token, perhaps on a later line, and the next call goes on from there.
    for (;;) {
      const std::string_view token = NextToken(text);
      if (!token.empty()) return token;
      if (!nextLine(text)) throw Refusal{line_ + 1, "the file ends early: " + std::string(what) + " expected"};
    }
  }

  // Numbers are separated by blanks and every other character up to 32.
  static std::string_view NextToken(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    std::size_t j = i;
    while (j < text.size() && static_cast<unsigned char>(text[j]) > 32) ++j;
    const std::string_view token = text.substr(i, j - i);
    // Takes the token off the front and leaves its separator: " 12.5 7" gives "12.5" and leaves "
    // 7". A line of blanks gives an empty token and an empty rest.
    text.remove_prefix(j);
    return token;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

void Parse(ProjectReader& in, WellField& f) {
  std::string_view title;
  if (!in.nextLine(title) || title != kProjectTitleLine) throw Refusal{1, "File is not a Kelo program data file"};

  // `f` begins as a copy of the field in use, so without this the slots above the new counts would
  // keep old wells and points.
  for (auto& well : f.pumpingWells) well = PumpingWell{};
  for (auto& point : f.observationPoints) point = ObservationPoint{};

  f.pumpingWellCount = in.integerLine("number of pumping wells", 0, kMaxPumpingWells);
  for (int slot = 1; slot <= f.pumpingWellCount; ++slot) {
    PumpingWell& well = f.pumpingWell(slot);
    const std::string which = "pumping well " + std::to_string(slot);
    well.name = in.textLine(which + " name", kWellNameLength);
    double values[4];
    in.realLine(which + ": x, y, discharge and days", values);
    well.x = values[0];
    well.y = values[1];
    well.discharge = values[2];
    well.daysBefore = values[3];
  }

  // Only the exact word Grid selects the grid; any other text means Random.
  if (in.textLine("\"Grid\" or \"Random\"", 10) == "Grid") {
    f.observationLayout = ObservationLayout::Grid;
    f.grid.columns = in.integerLine("grid columns", 0, kMaxObservationPoints);
    f.grid.rows = in.integerLine("grid rows", 0, kMaxObservationPoints);
    f.grid.spacingX = in.realLine("grid spacing X");
    f.grid.spacingY = in.realLine("grid spacing Y");
    f.grid.firstCellX = in.realLine("grid first cell X");
    f.grid.firstCellY = in.realLine("grid first cell Y");
  } else {
    // The grid values stay as they were in the field; likewise a confined aquifer below leaves
    // conductivity and thickness alone.
    f.observationLayout = ObservationLayout::Random;
  }

  f.observationPointCount = in.integerLine("number of observation points", 0, kMaxObservationPoints);
  for (int slot = 1; slot <= f.observationPointCount; ++slot) {
    ObservationPoint& point = f.observationPoint(slot);
    const std::string which = "observation point " + std::to_string(slot);
    point.name = in.textLine(which + " name", kWellNameLength);
    double values[2];
    in.realLine(which + ": x and y", values);
    point.x = values[0];
    point.y = values[1];
  }

  f.stepDays = in.realLine("time step length");
  // Minutes are not in the file but derived: 0.5 days become 720. The product can overflow
  // although the days are finite, as with 1e306, so it is tested again.
  f.stepMinutes = f.stepDays * 1440;
  if (!std::isfinite(f.stepMinutes)) throw Refusal{in.line(), "time step length too large"};
  f.stepCount = in.integerLine("number of time steps", 1, 100);

  const bool confined = in.textLine("aquifer type", 24) == "Confined";
  f.aquiferType = confined ? AquiferType::Confined : AquiferType::Unconfined;
  if (confined) {
    f.aquifer.transmissivity = in.realLine("transmissivity");
    f.aquifer.storage = in.realLine("storage coefficient");
  } else {
    f.aquifer.conductivity = in.realLine("hydraulic conductivity");
    f.aquifer.storage = in.realLine("specific yield");
    // A project without an aquifer type is written without a thickness: the
    // end of the file reads as 0.
    f.aquifer.thickness = in.onlyBlanksLeft() ? 0.0 : in.realLine("saturated thickness");
  }
}

}  // namespace

std::string ProjectFileText(const WellField& f) {
  std::string out;
  // The clamped counts serve both the count lines and the loops, so the file agrees with itself
  // and no slot beyond the limits is read.
  const int wells = std::clamp(f.pumpingWellCount, 0, kMaxPumpingWells);
  const int points = std::clamp(f.observationPointCount, 0, kMaxObservationPoints);
  out.reserve(256 + static_cast<std::size_t>(wells) * 56 + static_cast<std::size_t>(points) * 36);
  AppendTextLine(out, kProjectTitleLine);
  AppendIntegerLine(out, wells, 3);
  for (int slot = 1; slot <= wells; ++slot) {
    const PumpingWell& well = f.pumpingWell(slot);
    AppendTextLine(out, well.name);
    AppendReal(out, well.x, 10, 3, false);
    AppendReal(out, well.y, 10, 3, true);
    AppendReal(out, well.discharge, 10, 3, true);
    AppendReal(out, well.daysBefore, 10, 3, true);
    out.append(kLineEnd);
  }
  if (f.observationLayout == ObservationLayout::Grid) {
    AppendTextLine(out, "Grid");
    AppendIntegerLine(out, f.grid.columns, 3);
    AppendIntegerLine(out, f.grid.rows, 3);
    AppendRealLine(out, f.grid.spacingX, 10, 3);
    AppendRealLine(out, f.grid.spacingY, 10, 3);
    AppendRealLine(out, f.grid.firstCellX, 10, 3);
    AppendRealLine(out, f.grid.firstCellY, 10, 3);
  } else {
    AppendTextLine(out, "Random");
  }
  AppendIntegerLine(out, points, 3);
  for (int slot = 1; slot <= points; ++slot) {
    const ObservationPoint& point = f.observationPoint(slot);
    AppendTextLine(out, point.name);
    AppendReal(out, point.x, 10, 3, false);
    AppendReal(out, point.y, 10, 3, true);
    out.append(kLineEnd);
  }
  AppendRealLine(out, f.stepDays, 10, 3);
  AppendIntegerLine(out, f.stepCount, 5);
  if (f.aquiferType == AquiferType::Confined) {
    AppendTextLine(out, "Confined");
    AppendRealLine(out, f.aquifer.transmissivity, 10, 5);
    AppendRealLine(out, f.aquifer.storage, 10, 5);
  } else {
    AppendTextLine(out, "Unconfined");
    AppendRealLine(out, f.aquifer.conductivity, 10, 5);
    AppendRealLine(out, f.aquifer.storage, 10, 5);
    // A type that is neither of the two is written as Unconfined with the thickness left out, so
    // it loads as Unconfined with thickness 0.
    if (f.aquiferType == AquiferType::Unconfined) AppendRealLine(out, f.aquifer.thickness, 10, 3);
  }
  return out;
}

std::optional<ProjectFileError> ParseProjectFile(std::string_view bytes, WellField& into) {
  // Parsed into a copy, so that a refusal leaves `into` as it was.
  auto parsed = std::make_unique<WellField>(into);
  ProjectReader reader(bytes);
  try {
    // Only a Refusal becomes a result; another exception, such as a failed allocation, passes on
    // to the caller with `into` still unchanged.
    Parse(reader, *parsed);
  } catch (Refusal& refusal) {
    return ProjectFileError{refusal.line, std::move(refusal.message)};
  }
  into = std::move(*parsed);
  return std::nullopt;
}

std::string DescribeProjectFileError(const std::string& fileName, const ProjectFileError& error) {
  return fileName + " line " + std::to_string(error.line) + ": " + error.message;
}

// No value means success; a text says what went wrong, either in reading the file or in its
// contents.
std::optional<std::string> ReadProjectFile(const std::string& path, WellField& into) {
  std::string bytes;
  const platform::FileStatus status = platform::ReadRegularFile(path, kMaxProjectFileBytes, bytes);
  if (status != platform::FileStatus::Ok)
    return path + ": " + platform::ReadFailureText(path, status, errno, kMaxProjectFileBytes);
  if (auto error = ParseProjectFile(bytes, into)) return DescribeProjectFileError(path, *error);
  return std::nullopt;
}

ProjectWrite WriteProjectFile(const std::string& path, const WellField& field, int& error) {
  error = 0;
  const std::string text = ProjectFileText(field);
  platform::StagedFile file;
  if (!file.open(path)) {
    error = file.error();
    return ProjectWrite::NotCreated;
  }
  // commit() runs only when the write succeeded, so a text cut short is not committed over the old
  // file.
  if (file.write(text) && file.commit()) return ProjectWrite::Done;
  // Taken before abort(), so that the cleanup cannot change what is reported.
  error = file.error();
  file.abort();
  return ProjectWrite::NotWritten;
}

// Wraps the other overload for callers that want a ready message; no value means the file was
// written.
std::optional<std::string> WriteProjectFile(const std::string& path, const WellField& field) {
  int error = 0;
  switch (WriteProjectFile(path, field, error)) {
    case ProjectWrite::Done:
      return std::nullopt;
    case ProjectWrite::NotCreated:
      return path + ": " + platform::ErrorText(error);
    case ProjectWrite::NotWritten:
      return path + ": " + platform::ErrorText(error) + "; the old file is unchanged";
  }
  return std::nullopt;
}

}  // namespace kelo
