// A malformed text file that the program cannot go on without (the menu file,
// for example) ends the program with an input error. Whoever detects it throws
// InputError; the program's entry point catches it, gives the terminal back,
// reports it on standard error and exits with a non-zero code.
#pragma once

#include <stdexcept>
#include <string>

namespace kelo::platform {

// Error numbers reported with an input error: file not found, disk read
// error (the file ended or could not be read), invalid numeric format, range
// check. They are part of the message users see and may look up.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorDiskRead = 100;
inline constexpr int kErrorInvalidNumericFormat = 106;
inline constexpr int kErrorRangeCheck = 201;

struct InputError : std::runtime_error {
  InputError(std::string file, std::string operation, int errorNumber, std::string place);
  std::string file;       // the file being read
  std::string operation;  // the failed input operation, e.g. "read integer"
  int errorNumber;        // see above
  std::string place;      // where in the file, e.g. "line 12, column 4"
};

// The text printed on standard error for an input error.
std::string DescribeInputError(const InputError& e);

}  // namespace kelo::platform
