/*
 * Builds the one-line message of an input error when it is constructed, and adds the program's
 * name for printing.
 */
#include "platform/input_error.h"

#include <utility>

namespace kelo::platform {

namespace {

std::string Describe(const std::string& file, const std::string& operation, int errorNumber,
                     const std::string& place) {
  std::string text = "input error in " + file + ": " + operation + " failed, error " + std::to_string(errorNumber);
  if (!place.empty()) text += " at " + place;
  return text;
}

}  // namespace

InputError::InputError(std::string file_, std::string operation_, int errorNumber_, std::string place_)
    : std::runtime_error(Describe(file_, operation_, errorNumber_, place_)),
      file(std::move(file_)),
      operation(std::move(operation_)),
      errorNumber(errorNumber_),
      place(std::move(place_)) {}

std::string DescribeInputError(const InputError& e) { return "kelo: " + std::string(e.what()); }

}  // namespace kelo::platform
