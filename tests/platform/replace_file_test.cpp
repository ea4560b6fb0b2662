#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/replace_file.h"
#include "support/test_support.h"

namespace kelo::platform {
namespace {

namespace fs = std::filesystem;

using test::FilesIn;

TEST(ReplaceFileTest, ReplacesWholeAndKeepsTheMode) {
  test::TempDir dir;
  const std::string path = (dir.path() / "kelo.sys").string();
  ASSERT_TRUE(ReplaceFile(path, "1\r\n2\r\n"));
  EXPECT_EQ(dir.read("kelo.sys"), "1\r\n2\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFile(path, "3\r\n"));
  EXPECT_EQ(dir.read("kelo.sys"), "3\r\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ReplaceFileTest, AFailureLeavesNothingBehind) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "taken");  // a directory cannot be replaced by a file
  EXPECT_FALSE(ReplaceFile((dir.path() / "taken").string(), "data"));
  EXPECT_FALSE(ReplaceFile((dir.path() / "missing" / "kelo.sys").string(), "data"));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
}

}  // namespace
}  // namespace kelo::platform
