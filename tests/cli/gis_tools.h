// Running GDAL's own command-line tools (Debian's gdal-bin) on the layers a
// test wrote, as a GIS user would read them.
#pragma once

#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kelo::cli::test {

// What the command printed on standard output (standard error dropped).
inline std::string Tool(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

// The values of an ESRI ASCII grid after its six header lines.
inline std::vector<double> AsciiGridValues(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  for (std::string word; in >> word;) {
    if (std::isalpha(static_cast<unsigned char>(word[0]))) {
      in >> word;  // a header line's value
      continue;
    }
    values.push_back(std::stod(word));
  }
  return values;
}

// The vertices of every LINESTRING in ogrinfo's text, line by line, with the
// level of the `field` on the feature.
struct ContourLine {
  double level = 0;
  std::vector<std::array<double, 2>> points;
};

inline std::vector<ContourLine> ContourLines(const std::string& text, const std::string& field) {
  std::vector<ContourLine> lines;
  std::istringstream in(text);
  std::string line;
  double level = 0;
  const std::string key = field + " (Real) = ";
  while (std::getline(in, line)) {
    if (const auto at = line.find(key); at != std::string::npos) level = std::stod(line.substr(at + key.size()));
    const auto start = line.find("LINESTRING (");
    if (start == std::string::npos) continue;
    ContourLine contour;
    contour.level = level;
    std::istringstream coords(line.substr(start + 12));
    for (double x, y; coords >> x >> y;) {
      contour.points.push_back({x, y});
      char comma;
      if (!(coords >> comma) || comma != ',') break;
    }
    lines.push_back(contour);
  }
  return lines;
}

}  // namespace kelo::cli::test
