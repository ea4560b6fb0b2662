// Messages of the command line on standard error, all in one form:
// "kelo: FILE: what is wrong" (or "kelo: what is wrong" when no file is to
// blame).
#pragma once

#include <string>
#include <string_view>

namespace kelo::cli {

void ReportError(std::string_view file, std::string_view what);
void ReportError(std::string_view what);

// A failure to write the output `output`, named "standard output" for "-".
void ReportOutputError(std::string_view output, std::string_view what);

// True, with the refusal reported, when the output file `output` is the
// input file `input` itself: writing it would destroy the input.
bool OutputIsInput(const std::string& input, const std::string& output);

}  // namespace kelo::cli
