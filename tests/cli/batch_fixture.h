// What the batch command tests share: running the command line with its
// output captured, and a byte sink that keeps what it is given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "platform/staged_file.h"
#include "support/test_support.h"

namespace kelo::cli::test {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

inline Outcome Kelo(const std::vector<std::string>& arguments) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = Main(arguments);
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

class StringSink : public platform::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  std::string text;
};

}  // namespace kelo::cli::test
