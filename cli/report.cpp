/*
 * Builds each message as one string and passes it to standard error in a single call, so its parts
 * are not written separately.
 */
#include "cli/report.h"

#include "platform/batch_io.h"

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

void ReportOutputError(std::string_view output, std::string_view what) {
  ReportError(output == "-" ? "standard output" : output, what);
}

bool OutputIsInput(const std::string& input, const std::string& output) {
  // The "-" test comes first, so standard output is not compared as a file of that name.
  if (output == "-" || !platform::SameFile(input, output)) return false;
  ReportError(output, "is the input file; give the output another name");
  return true;
}

}  // namespace kelo::cli
