#include "platform/batch_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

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
      {"big", "Too large to read (more than 6 bytes)"},
      {"sub", "Is a directory"},
      {"missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadFileBytes((dir.path() / c.name).string(), 6, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A terminal named as an input is refused and does not become the
// controlling terminal of a command run without one (from cron, say), whose
// hang-up would then end the command.
TEST(BatchIoTest, ATerminalGivenAsInputIsNotTakenAsTheControllingTerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // no controlling terminal now
    std::string error;
    if (ReadFileBytes(terminal, 100, error) || error != "Not a regular file") _exit(2);
    _exit(open("/dev/tty", O_RDONLY | O_NOCTTY) < 0 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
  close(master);
}

TEST(BatchIoTest, AnOutputIsWrittenWholeOrNotAtAll) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteOutput((dir.path() / "out.png").string(), "new", error));
  EXPECT_EQ(dir.read("out.png"), "new");
  fs::create_directory(dir.path() / "sub");
  EXPECT_FALSE(WriteOutput((dir.path() / "sub").string(), "x", error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_FALSE(WriteOutput((dir.path() / "none" / "out.png").string(), "x", error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// What is no file to replace, or one the user protected, is left as it is;
// a full disk leaves the old file.
TEST(BatchIoTest, RefusesOutputsItMustNotReplace) {
  test::TempDir dir;
  mkfifo((dir.path() / "pipe").c_str(), 0644);
  fs::create_symlink("pipe", dir.path() / "to-pipe");
  dir.write("locked.asc", "keep");
  chmod((dir.path() / "locked.asc").c_str(), 0444);
  dir.write("old.asc", "old");
  const struct {
    std::string name;
    bool diskFull;  // a file size limit stands in for it
    std::string error;
  } cases[] = {
      {"pipe", false, "Not a regular file"},
      {"to-pipe", false, "Not a regular file"},
      {"locked.asc", false, "Permission denied"},
      {"old.asc", true, "File too large"},
  };
  for (const auto& c : cases) {
    std::optional<test::FileSizeLimit> limit;
    if (c.diskFull) {
      ASSERT_TRUE(limit.emplace(2).set());
    }
    std::string error;
    EXPECT_FALSE(WriteOutput((dir.path() / c.name).string(), "new content", error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(dir.read("locked.asc"), "keep");
  EXPECT_EQ(dir.read("old.asc"), "old");
  EXPECT_EQ(test::FilesIn(dir.path()), 4u);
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
