#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/system.h"
#include "support/test_support.h"

namespace kelo::platform {
namespace {

namespace fs = std::filesystem;

TEST(DirectoryTest, ListsSubdirectoriesAndRegularFilesWithTheirKind) {
  test::TempDir dir;
  dir.write("site.kel", "x");
  dir.write(".hidden", "");
  fs::create_directory(dir.path() / "wells");
  fs::create_directory(dir.path() / ".git");
  fs::create_symlink(dir.path() / "wells", dir.path() / "link-to-dir");
  fs::create_symlink(dir.path() / "site.kel", dir.path() / "link-to-file");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "broken");
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);

  auto entries = ListDirectory(dir.path().string());
  ASSERT_TRUE(entries.has_value());
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::vector<DirectoryEntry> expected = {
      {".git", EntryKind::Directory},        {".hidden", EntryKind::RegularFile},
      {"link-to-dir", EntryKind::Directory}, {"link-to-file", EntryKind::RegularFile},
      {"site.kel", EntryKind::RegularFile},  {"wells", EntryKind::Directory},
  };
  EXPECT_EQ(*entries, expected);

  EXPECT_FALSE(ListDirectory((dir.path() / "no-such-directory").string()).has_value());
  EXPECT_FALSE(ListDirectory((dir.path() / "site.kel").string()).has_value());
  auto root = ListDirectory("");
  ASSERT_TRUE(root.has_value());
  EXPECT_NE(std::find(root->begin(), root->end(), DirectoryEntry{"tmp", EntryKind::Directory}), root->end());
}

}  // namespace
}  // namespace kelo::platform
