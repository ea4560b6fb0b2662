/*
 * Writes files through StagedFile in a temporary directory and checks what a reader of the
 * directory sees at each stage. open() picks the target and reports refusals, write() gathers
 * bytes, and only commit() puts them under the target's name; abort(), a failed commit or the
 * destructor leaves the old file as it was. Counting directory entries shows whether a temporary
 * file is there. The last test covers RegularFileExists on its own.
 */
#include "platform/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace kelo::platform {
namespace {

namespace fs = std::filesystem;

using test::FilesIn;

TEST(StagedFile, CommitPutsTheBytesInPlaceAndAbortLeavesTheOldFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "out.xyz").string();
  dir.write("out.xyz", "old\r\n");
  // An unusual mode, so that a replacement made with default permissions would show in the check
  // after the commit.
  chmod(path.c_str(), 0640);

  std::string big(3 * StagedFile::kBufferSize + 17, 'x');  // more than the buffer, in pieces of both sizes
  {
    StagedFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write("head "));
    EXPECT_TRUE(file.write(big));
    EXPECT_TRUE(file.write(" tail"));
    EXPECT_EQ(dir.read("out.xyz"), "old\r\n");  // nothing visible before the commit
    // The old file and the temporary one beside it.
    EXPECT_EQ(FilesIn(dir.path()), 2u);
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ(dir.read("out.xyz"), "head " + big + " tail");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));  // kept
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  {
    StagedFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write("new"));
    file.abort();
  }
  {
    StagedFile file;  // gone out of scope without a commit
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write("new"));
  }
  // Both the abort and the destructor left the content of the first commit.
  EXPECT_EQ(dir.read("out.xyz"), "head " + big + " tail");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  // Through a symbolic link the file it names is replaced, the link stays.
  fs::create_symlink(path, dir.path() / "link.xyz");
  StagedFile file;
  ASSERT_TRUE(file.open((dir.path() / "link.xyz").string()));
  EXPECT_TRUE(file.write("via link"));
  EXPECT_TRUE(file.commit());
  // A rename onto the link's own path would have put a regular file there.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.xyz"));
  EXPECT_EQ(dir.read("out.xyz"), "via link");

  // A link to a file not made yet (a relative one) makes that file.
  fs::create_symlink("later.xyz", dir.path() / "ahead.xyz");
  StagedFile ahead;
  ASSERT_TRUE(ahead.open((dir.path() / "ahead.xyz").string()));
  EXPECT_TRUE(ahead.write("made"));
  EXPECT_TRUE(ahead.commit());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "ahead.xyz"));
  EXPECT_EQ(dir.read("later.xyz"), "made");
}

TEST(StagedFile, RefusesWhatCannotBeWrittenAndTouchesNothing) {
  test::TempDir dir;
  dir.write("locked.dat", "keep");
  // The directory stays writable, so a rename over the read-only file could succeed; the refusal
  // has to come from open().
  chmod((dir.path() / "locked.dat").c_str(), 0444);
  fs::create_directory(dir.path() / "sub");
  struct Case {
    std::string name;
    int error;
  };
  for (const Case& c : {Case{"missing/out.xyz", ENOENT}, Case{"locked.dat", EACCES}, Case{"sub", EISDIR}}) {
    StagedFile file;
    EXPECT_FALSE(file.open((dir.path() / c.name).string())) << c.name;
    EXPECT_EQ(file.error(), c.error) << c.name;
    // After a refused open both calls fail instead of writing anywhere.
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(dir.read("locked.dat"), "keep");
  EXPECT_EQ(FilesIn(dir.path()), 2u);
}

TEST(StagedFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  test::TempDir dir;
  dir.write("out.dat", "old");
  {
    // A file size limit stands in for a full disk: writes past it fail.
    test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.set());

    StagedFile file;
    ASSERT_TRUE(file.open((dir.path() / "out.dat").string()));
    EXPECT_TRUE(file.write(std::string(10000, 'y')));  // still in the buffer
    // commit() has to write out the 10000 buffered bytes, which crosses the 4096 limit, so the
    // error first shows here and not in write().
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), EFBIG);
  }
  EXPECT_EQ(dir.read("out.dat"), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  EXPECT_FALSE(ErrorText(EFBIG).empty());
  EXPECT_TRUE(PathExists((dir.path() / "out.dat").string()));
  EXPECT_FALSE(PathExists((dir.path() / "none").string()));
}

TEST(StagedFile, OnlyARegularFileCountsAsAnExistingFile) {
  test::TempDir dir;
  dir.write("site.kel", "x");
  std::filesystem::create_directory(dir.path() / "dir.kel");
  std::filesystem::create_symlink(dir.path() / "site.kel", dir.path() / "link.kel");
  std::filesystem::create_symlink(dir.path() / "gone.kel", dir.path() / "broken.kel");
  struct Case {
    const char* name;
    bool regular;
  };
  // Links are followed: link.kel counts because its target is a regular file, broken.kel does not
  // because gone.kel is never made.
  const Case cases[] = {
      {"site.kel", true}, {"link.kel", true}, {"dir.kel", false}, {"broken.kel", false}, {"none.kel", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegularFileExists((dir.path() / c.name).string()), c.regular) << c.name;
}

}  // namespace
}  // namespace kelo::platform
