#include "cli/report.h"

#include <cstdio>

namespace kelo::cli {

void ReportError(std::string_view file, std::string_view what) {
  std::string line = "kelo: ";
  line += file;
  line += ": ";
  line += what;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

void ReportError(std::string_view what) {
  std::string line = "kelo: ";
  line += what;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace kelo::cli
