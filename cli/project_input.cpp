/*
 * Reads the bytes of a project file, within a size limit, parses them into a new WellField and
 * reports whichever step fails.
 */
#include "cli/project_input.h"

#include "cli/report.h"
#include "platform/batch_io.h"
#include "project/project_file.h"

namespace kelo::cli {

std::unique_ptr<WellField> ReadProject(const std::string& path) {
  std::string error;
  const auto bytes = platform::ReadFileBytes(path, kMaxProjectFileBytes, error);
  if (!bytes) {
    ReportError(path, error);
    return nullptr;
  }
  // Parsing fills this object in place; a refusal frees it on return.
  auto field = std::make_unique<WellField>();
  if (const auto refusal = ParseProjectFile(*bytes, *field)) {
    ReportError(path, "line " + std::to_string(refusal->line) + ": " + refusal->message);
    return nullptr;
  }
  field->mainFileName = path;
  return field;
}

}  // namespace kelo::cli
