// Messages of the command line on standard error, all in one form:
// "kelo: FILE: what is wrong" (or "kelo: what is wrong" when no file is to
// blame).
#pragma once

#include <string>
#include <string_view>

namespace kelo::cli {

void ReportError(std::string_view file, std::string_view what);
void ReportError(std::string_view what);

}  // namespace kelo::cli
