/*
 * Loads the C library by its shared object name, calls a function found in it, then checks that an
 * unknown symbol and an unknown library give null or false and are named in the error text.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kelo::platform {
namespace {

TEST(SharedLibrary, FindsFunctionsAndSaysWhatIsMissing) {
  SharedLibrary c;
  ASSERT_TRUE(c.open("libc.so.6")) << c.error();
  auto* length = reinterpret_cast<decltype(&std::strlen)>(c.symbol("strlen"));
  ASSERT_NE(length, nullptr) << c.error();
  EXPECT_EQ(length("kelo"), 4u);
  EXPECT_EQ(c.symbol("kelo_no_such_function"), nullptr);
  EXPECT_NE(c.error().find("kelo_no_such_function"), std::string::npos) << c.error();

  SharedLibrary none;
  EXPECT_FALSE(none.open("libkelo-no-such-library.so.0"));
  EXPECT_FALSE(none.isOpen());
  EXPECT_NE(none.error().find("libkelo-no-such-library.so.0"), std::string::npos) << none.error();
  // A lookup with no library open gives null.
  EXPECT_EQ(none.symbol("strlen"), nullptr);
}

}  // namespace
}  // namespace kelo::platform
