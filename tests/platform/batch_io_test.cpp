#include "platform/batch_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace kelo::platform {
namespace {

namespace fs = std::filesystem;

TEST(BatchIoTest, ReadsARegularFileWithinItsLimit) {
  test::TempDir dir;
  dir.write("a.prn", std::string("\x1b@ab\0c", 6));
  std::string error;
  const auto bytes = ReadFileBytes((dir.path() / "a.prn").string(), 6, error);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, std::string("\x1b@ab\0c", 6));
}

TEST(BatchIoTest, RefusesWhatItCannotReadWhole) {
  test::TempDir dir;
  dir.write("big", "1234567");
  fs::create_directory(dir.path() / "sub");
  const struct {
    std::string name;
    std::string error;
  } cases[] = {
      {"big", "is larger than 6 bytes"},
      {"sub", "is a directory"},
      {"missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadFileBytes((dir.path() / c.name).string(), 6, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(BatchIoTest, AnOutputIsWrittenWholeOrNotAtAll) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteOutput((dir.path() / "out.png").string(), "new", error));
  EXPECT_EQ(dir.read("out.png"), "new");
  fs::create_directory(dir.path() / "sub");
  EXPECT_FALSE(WriteOutput((dir.path() / "sub").string(), "x", error));
  EXPECT_EQ(error, "is a directory");
  EXPECT_FALSE(WriteOutput((dir.path() / "none" / "out.png").string(), "x", error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(BatchIoTest, HeldStandardOutputSendsOnlyWhenReleased) {
  // Past the memory it may hold, the bytes wait in a temporary file.
  for (const std::size_t inMemory : {std::size_t{64}, std::size_t{3}}) {
    testing::internal::CaptureStdout();
    {
      HeldStandardOutput held(inMemory);
      EXPECT_TRUE(held.write("ab"));
      EXPECT_TRUE(held.write("cdefg"));
      EXPECT_TRUE(held.write(std::string(70, 'x')));
      EXPECT_TRUE(held.release());
    }
    {
      HeldStandardOutput dropped(inMemory);
      EXPECT_TRUE(dropped.write("never sent, and its temporary file goes with it"));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abcdefg" + std::string(70, 'x')) << inMemory;
  }
}

}  // namespace
}  // namespace kelo::platform
