#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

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

// A process that has begun writing `target`: it made its temporary file and
// waits, until the test kills it.
class Writer {
 public:
  explicit Writer(const std::string& target) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      std::string temp;
      if (CreateUnfinishedFile(target, temp) >= 0) (void)!write(ready[1], temp.data(), temp.size());
      close(ready[1]);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char buffer[PATH_MAX];
    const ssize_t n = pid_ > 0 ? read(ready[0], buffer, sizeof buffer) : -1;
    if (n > 0) temp_.assign(buffer, static_cast<std::size_t>(n));
    close(ready[0]);
  }
  ~Writer() { kill(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // As kill -9 does: nothing of the writer's own clean-up runs.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }
  std::string name() const { return fs::path(temp_).filename().string(); }

 private:
  pid_t pid_ = -1;
  std::string temp_;
};

std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Writing a file again removes the temporary files of its writers killed
// outright, and only those: a running writer's stays, as does whatever only
// looks like one.
TEST(ReplaceFileTest, RemovesTheLeftoversOfKilledWritersOnly) {
  test::TempDir dir;
  const std::string target = (dir.path() / "levels.xyz").string();
  Writer killed(target), running(target);
  ASSERT_EQ(killed.name().rfind("levels.xyz.kelo-" + std::to_string(killed.pid()) + "-", 0), 0u) << killed.name();
  ASSERT_EQ(running.name().rfind("levels.xyz.kelo-" + std::to_string(running.pid()) + "-", 0), 0u);
  const std::string dead = std::to_string(killed.pid());
  killed.kill();
  ASSERT_TRUE(fs::exists(dir.path() / killed.name()));

  const std::set<std::string> kept = {
      running.name(),
      "levels.xyz.kelo-" + std::to_string(getpid()) + "-Ab12Cd",  // a running process, no lock
      "levels.xyz.kelo-" + dead + "-Locked",                      // locked by a writer elsewhere
      "levels.xyz.kelo-" + dead + "-abc",                         // not of Kelo's making
      "levels.xyz.kelo-" + dead + "-abcdef.bak",
      "levels.xyz.kelo-0" + dead + "-abcdef",
      "levels.xyz.kelo-notes",
      "other.xyz.kelo-" + dead + "-abcdef",  // of another file
  };
  for (const std::string& name : kept) {
    if (name != running.name()) dir.write(name, "someone's");
  }
  const int locked = open((dir.path() / ("levels.xyz.kelo-" + dead + "-Locked")).c_str(), O_RDONLY);
  ASSERT_EQ(flock(locked, LOCK_EX), 0);

  ASSERT_TRUE(ReplaceFile(target, "new"));
  close(locked);
  std::set<std::string> expected = kept;
  expected.insert("levels.xyz");
  EXPECT_EQ(NamesIn(dir.path()), expected);
  EXPECT_EQ(dir.read("levels.xyz"), "new");
}

}  // namespace
}  // namespace kelo::platform
