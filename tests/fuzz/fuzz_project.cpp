// Fuzz target for the project-file reader. Any bytes must either be refused
// or give a well field; a well field read must be written and read back to
// the same bytes (the writer never produces a file its reader refuses or
// reads differently).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "project/project_file.h"
#include "wellfield/wellfield.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto field = std::make_unique<kelo::WellField>();
  kelo::ResetWellFieldData(*field);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (kelo::ParseProjectFile(bytes, *field)) return 0;
  const std::string written = kelo::ProjectFileText(*field);
  auto again = std::make_unique<kelo::WellField>();
  kelo::ResetWellFieldData(*again);
  if (kelo::ParseProjectFile(written, *again)) std::abort();
  if (kelo::ProjectFileText(*again) != written) std::abort();
  return 0;
}
