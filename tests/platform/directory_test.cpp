/*
 * Checks how directories are listed, how files are deleted and how UTF-8 names are turned into
 * code page 437 for display. The listing and deletion tests each build their own small tree of
 * files, directories, links and pipes in a temporary directory. Deletion is given bare names, so
 * it depends on that directory being the current one while the test runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/cp437.h"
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
  // Links are listed under the kind of their target, so this one, which has none, must be absent
  // from the result, as must the pipe.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "broken");
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);

  auto entries = ListDirectory(dir.path().string());
  ASSERT_TRUE(entries.has_value());
  // Sorting makes the comparison independent of the order in which the listing arrives.
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::vector<DirectoryEntry> expected = {
      {".git", EntryKind::Directory},        {".hidden", EntryKind::RegularFile},
      {"link-to-dir", EntryKind::Directory}, {"link-to-file", EntryKind::RegularFile},
      {"site.kel", EntryKind::RegularFile},  {"wells", EntryKind::Directory},
  };
  EXPECT_EQ(*entries, expected);

  // Failure is an empty optional, which differs from an empty list: a missing path and a regular
  // file both give it.
  EXPECT_FALSE(ListDirectory((dir.path() / "no-such-directory").string()).has_value());
  EXPECT_FALSE(ListDirectory((dir.path() / "site.kel").string()).has_value());
  // An empty path means the root directory, recognised here by its "tmp" entry.
  auto root = ListDirectory("");
  ASSERT_TRUE(root.has_value());
  EXPECT_NE(std::find(root->begin(), root->end(), DirectoryEntry{"tmp", EntryKind::Directory}), root->end());
}

TEST(DirectoryTest, DeletesFilesOnly) {
  test::TempDir dir;
  dir.write("site.kel", "abc");
  fs::create_directory(dir.path() / "empty");
  fs::create_symlink(dir.path() / "empty", dir.path() / "dirlink");
  ASSERT_EQ(mkfifo((dir.path() / "pipe.kel").c_str(), 0600), 0);
  EXPECT_FALSE(DeleteFile("empty"));
  // A link to a directory is refused too, and the link itself must survive.
  EXPECT_FALSE(DeleteFile("dirlink"));
  EXPECT_FALSE(DeleteFile("missing"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "empty"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dirlink"));
  // A pipe can be deleted although the listing leaves it out.
  EXPECT_TRUE(DeleteFile("pipe.kel"));

  EXPECT_TRUE(DeleteFile("site.kel"));
  EXPECT_FALSE(fs::exists(dir.path() / "site.kel"));
}

TEST(DirectoryTest, ShowsFileNamesInCodePage437ByCharacter) {
  struct Case {
    std::string_view utf8;
    // Counts shown characters, not bytes: six bytes holding three two-byte characters are cut to
    // two with a limit of 2.
    std::size_t max;
    std::string_view shown;
  };
  const Case cases[] = {
      {"plain.kel", 12, "plain.kel"},
      {"a-very-long-name.kel", 12, "a-very-long-"},
      {"M\xC3\xBCller\xC3\xA9", 12, "M\x81ller\x82"},  // ü é
      {"\xE2\x94\x80\xCE\xB1x", 12, "\xC4\xE0x"},      // box line, alpha
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", 12, "??"},      // no code page 437 form
      {"\xFF\xC3x\xE2\x82", 12, "??x??"},              // not UTF-8
      {"\xC3\xBC\xC3\xBC\xC3\xBC", 2, "\x81\x81"},
  };
  // A valid character without an equivalent gives one "?", however many bytes it has, while in the
  // malformed row each bad byte gives its own.
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8, c.max), c.shown) << c.utf8;
}

}  // namespace
}  // namespace kelo::platform
