/*
 * Runs whole command lines through Main and compares exit codes, messages and the files left
 * behind with exact expectations. Most tests call it in-process through Kelo, which captures both
 * output streams. The relative names in the arguments resolve inside the test's TempDir, so that
 * object has to exist before the first command and outlive the last. The full-output and signal
 * tests fork instead, since they change descriptors and signal handling that belong to the whole
 * process; there the parent judges by the wait status and the files.
 */
#include "cli/cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "cli/commands.h"
#include "graphics/png.h"
#include "printer/print_preview.h"
#include "support/test_support.h"

namespace kelo::cli {
namespace {

namespace fs = std::filesystem;

using test::FileCount;
using test::Kelo;
using test::Outcome;
using test::Refusal;
using test::SaveProject;
using test::SmallField;

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const Outcome version = Kelo({"--version"});
  EXPECT_EQ(version.code, kExitSuccess);
  EXPECT_EQ(version.out, "kelo 3.2\n");
  EXPECT_EQ(version.err, "");

  const Outcome help = Kelo({"--help"});
  EXPECT_EQ(help.code, kExitSuccess);
  EXPECT_NE(help.out.find("Usage: kelo"), std::string::npos);
  EXPECT_NE(help.out.find("preview"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome previewHelp = Kelo({"preview", "--help"});
  EXPECT_EQ(previewHelp.code, kExitSuccess);
  EXPECT_NE(previewHelp.out.find("--png"), std::string::npos);
}

// The cases cover an unknown option, a missing input, a missing --png, a --png without its value,
// and a first word that is no command.
TEST(CommandLineTest, AWrongCommandLineIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"preview"},
      {"preview", "kelo.prn"},
      {"preview", "kelo.prn", "--png"},
      {"nonsense", "more", "words"},
  };
  for (const auto& arguments : cases) {
    const Outcome o = Kelo(arguments);
    EXPECT_EQ(o.code, kExitUsage) << arguments[0];
    EXPECT_EQ(o.out, "");
    // With position 0, rfind can match only at the start, so this checks a prefix, where find
    // would accept the text anywhere in the message.
    EXPECT_EQ(o.err.rfind("kelo: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("Try 'kelo --help' for more information.\n"), std::string::npos) << o.err;
  }
}

// The page number goes before the extension. An extension in capitals is recognised and comes back
// in lower case, and a name without one gains .png.
TEST(PreviewCommandTest, PageNames) {
  EXPECT_EQ(PreviewPageName("out.png", 2), "out-2.png");
  EXPECT_EQ(PreviewPageName("dir/Out.PNG", 1), "dir/Out-1.png");
  EXPECT_EQ(PreviewPageName("out", 12), "out-12.png");
}

TEST(PreviewCommandTest, WritesEveryPageAsThePreviewDrawsIt) {
  kelo::test::TempDir dir;
  // The form feed at offset 12 ends page one. Counting from 0, the second page's ESC G is at 15
  // and 16, its text fills 17 to 24, and the unknown ESC p starts at 25, the offset the message
  // must give.
  const std::string bytes = "\x1b@Page one\r\n\x0c\r\n\x1bGPage two\x1bp";
  dir.write("kelo.prn", bytes);
  const Outcome o = Kelo({"preview", "kelo.prn", "--png", "out.png"});
  EXPECT_EQ(o.code, kExitSuccess);
  // The unknown escape is told, with the file and the offset.
  EXPECT_EQ(o.err, "kelo: kelo.prn: offset 25: unknown escape sequence ESC p (0x70), skipped\n");
  // The expected images come from the same renderer and encoder, called directly with the
  // preview's resolution. The test therefore pins page splitting, naming and writing byte for
  // byte, and does not judge how a page looks.
  std::vector<std::string> expected;
  RenderPrinterBytes(bytes, [&](const PreviewPage& page, int) {
    expected.push_back(
        graphics::EncodeMonochromePng(page.width, page.height, page.dots, kPreviewDotsPerInchX, kPreviewDotsPerInchY));
    return true;
  });
  // Stops the test here if the page count differs, because the lines below index both elements.
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(dir.read("out-1.png"), expected[0]);
  EXPECT_EQ(dir.read("out-2.png"), expected[1]);
  EXPECT_FALSE(fs::exists(dir.path() / "out-3.png"));
}

TEST(PreviewCommandTest, Refusals) {
  kelo::test::TempDir dir;
  dir.write("kelo.prn", "text\r\n");
  dir.write("empty.prn", "");
  fs::create_directory(dir.path() / "sub");
  // Messages name the file as the user typed it, except for an output, which appears under its
  // page name: none/out.png is reported as none/out-1.png. The count after the loop is 3 for
  // kelo.prn, empty.prn and sub.
  const Refusal cases[] = {
      {{"preview", "missing.prn", "--png", "out.png"}, kExitFailure, "kelo: missing.prn: No such file or directory\n"},
      {{"preview", "sub", "--png", "out.png"}, kExitFailure, "kelo: sub: Is a directory\n"},
      {{"preview", "empty.prn", "--png", "out.png"}, kExitFailure, "kelo: empty.prn: nothing in it prints on paper\n"},
      {{"preview", "kelo.prn", "--png", "none/out.png"},
       kExitFailure,
       "kelo: none/out-1.png: No such file or directory\n"},
      {{"preview", "kelo.prn", "--png", "-"},
       kExitUsage,
       "kelo: -: the preview writes one file a page; give a file name\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments[1];
    EXPECT_EQ(o.err, c.err);
  }
  // Nothing but what was there.
  EXPECT_EQ(FileCount(dir), 3u);
}

// Every command words a fault of a file alike, whether the file is its
// input or its output.
TEST(CommandLineTest, TheSameFaultIsWordedAlikeByEveryCommand) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  dir.write("well.dat", "1 2\r\n2 3\r\n");
  dir.write("kelo.prn", "text\r\n");
  fs::create_directory(dir.path() / "sub");
  fs::create_directory(dir.path() / "sub-1.png");  // the preview's first page of "sub.png"
  // Opening a pipe that nobody holds at the other end normally blocks, so a command that opened it
  // before checking its type would hang here instead of failing an expectation.
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.path() / "pipe-1.png").c_str(), 0600), 0);
  const struct {
    std::string name, reason;
  } faults[] = {
      {"missing", "No such file or directory"}, {"sub", "Is a directory"}, {"pipe", "Not a regular file"}};
  // Each command with its input, and with its output, replaced by `name`.
  const struct {
    // The lambdas capture nothing, which lets them convert to these plain function pointers. Each
    // builds a full argument list in which only the file under test varies.
    std::vector<std::string> (*input)(const std::string& name);
    std::vector<std::string> (*output)(const std::string& name);
  } commands[] = {
      {[](const std::string& n) { return std::vector<std::string>{"run", n, "--xyz", "o.xyz"}; },
       [](const std::string& n) { return std::vector<std::string>{"run", "one.kel", "--xyz", n}; }},
      {[](const std::string& n) { return std::vector<std::string>{"grid", n, "--cell", "100", "--asc", "g.asc"}; },
       [](const std::string& n) {
         return std::vector<std::string>{"grid", "one.kel", "--cell", "100", "--asc", n};
       }},
      {[](const std::string& n) { return std::vector<std::string>{"graph", n, "--png", "g.png"}; },
       [](const std::string& n) { return std::vector<std::string>{"graph", "well.dat", "--png", n}; }},
      {[](const std::string& n) { return std::vector<std::string>{"preview", n, "--png", "p.png"}; },
       [](const std::string& n) { return std::vector<std::string>{"preview", "kelo.prn", "--png", n + ".png"}; }},
  };
  // Counted after the set-up, so the projects, directories and pipes are included and any output
  // or leftover of a refused command shows as a difference.
  const std::size_t files = FileCount(dir);
  for (const auto& command : commands) {
    for (const auto& fault : faults) {
      const Outcome in = Kelo(command.input(fault.name));
      EXPECT_EQ(in.err, "kelo: " + fault.name + ": " + fault.reason + "\n") << command.input(fault.name)[0];
      if (fault.name == "missing") continue;  // an output that is missing is made
      const auto arguments = command.output(fault.name);
      // The preview is given sub.png but opens sub-1.png, so its message carries the page name;
      // the other commands report the name unchanged.
      const std::string shown = arguments[0] == "preview" ? fault.name + "-1.png" : fault.name;
      const Outcome out = Kelo(arguments);
      EXPECT_EQ(out.err, "kelo: " + shown + ": " + fault.reason + "\n") << arguments[0];
    }
  }
  EXPECT_EQ(FileCount(dir), files);
}

// An output named as the command's own input (or a link to it) would
// destroy the input: it is refused before anything is read or written.
TEST(CommandLineTest, AnOutputOverTheInputIsRefused) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  SaveProject(dir, "five.kel", SmallField(5));
  ASSERT_EQ(Kelo({"run", "five.kel", "--dat", "o.dat", "--point", "OW-1"}).code, kExitSuccess);
  // The link's target is relative to the directory holding the link, so it leads to one.kel beside
  // it. The --xyz case reaches it as ./link.kel, which a plain comparison of names would not
  // catch.
  fs::create_symlink("one.kel", dir.path() / "link.kel");
  const std::string project = dir.read("one.kel");
  const std::string dat = dir.read("o.dat");
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"run", "one.kel", "--report", "one.kel"}, "kelo: one.kel: is the input file; give the output another name\n"},
      {{"run", "one.kel", "--xyz", "./link.kel"}, "kelo: ./link.kel: is the input file; give the output another name\n"},
      {{"grid", "one.kel", "--cell", "100", "--asc", "one.kel"},
       "kelo: one.kel: is the input file; give the output another name\n"},
      {{"graph", "o.dat", "--png", "o.dat"}, "kelo: o.dat: is the input file; give the output another name\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Kelo(c.arguments);
    EXPECT_EQ(o.code, kExitUsage) << c.arguments[0];
    EXPECT_EQ(o.err, c.err);
  }
  EXPECT_EQ(dir.read("one.kel"), project);
  EXPECT_EQ(dir.read("o.dat"), dat);
}

// Standard output on a full disk: every command says so in the same words.
TEST(CommandLineTest, AFullStandardOutputIsReported) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  SaveProject(dir, "five.kel", SmallField(5));
  ASSERT_EQ(Kelo({"run", "five.kel", "--dat", "o.dat", "--point", "OW-1"}).code, kExitSuccess);
  const std::vector<std::string> commands[] = {
      {"run", "one.kel", "--xyz", "-"},
      {"run", "one.kel", "--report", "-"},
      {"grid", "one.kel", "--cell", "100", "--asc", "-"},
      {"graph", "o.dat", "--png", "-"},
  };
  for (const auto& arguments : commands) {
    // The child redirects its own descriptors, leaving the test runner's output intact. It
    // inherits the current directory, so err.txt lands where dir.read looks for it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Every write to /dev/full fails with "no space left on device", which stands in for a full
      // disk.
      const int full = open("/dev/full", O_WRONLY);
      const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Status 9 marks a failed set-up, distinct from the kExitFailure the parent expects.
      if (full < 0 || err < 0) _exit(9);
      dup2(full, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      // _exit skips the exit handlers and stream flushing inherited from the test runner, which
      // would otherwise run a second time in the child. Output still buffered when Main returns
      // would be lost.
      _exit(Main(arguments));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << arguments[0];
    EXPECT_EQ(dir.read("err.txt"), "kelo: standard output: No space left on device\n") << arguments[0];
  }
}

// Ctrl-C or a kill while a command writes its output leaves no temporary
// file behind; a hang-up the caller ignores (nohup) stays ignored.
TEST(CommandLineTest, ASignalDuringAWriteRemovesTheTemporaryFile) {
  kelo::test::TempDir dir;
  const std::string path = (dir.path() / "out.xyz").string();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Set before Main runs, as nohup would do it, so the check below sees whether Main replaced
    // the ignored state. Status 4 reports that it did.
    signal(SIGHUP, SIG_IGN);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    Main({"run", "missing.kel", "--xyz", path});  // refused: no such project
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_IGN) _exit(4);
    platform::StagedFile file;
    // 256 << 20 is 268,435,456 bytes, enough to keep the write going while the parent looks for
    // the temporary file and sends its signal. If no signal ends the child, it leaves with status
    // 3.
    if (file.open(path) && file.write(std::string(std::size_t{256} << 20, '7'))) file.commit();
    _exit(3);
  }
  EXPECT_TRUE(kelo::test::SignalWhileTemporaryFileExists(pid, dir.path(), "out.xyz."));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The child must die of SIGTERM itself, not exit normally after cleaning up, so that its caller
  // can tell it was interrupted. Otherwise the printed status, 3 or 4, tells which step it
  // reached.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "exit status " << WEXITSTATUS(status);
  // Zero files means that neither the temporary file nor a partly written out.xyz remains.
  EXPECT_EQ(kelo::test::FilesIn(dir.path()), 0u);
}

}  // namespace
}  // namespace kelo::cli
