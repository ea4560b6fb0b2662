// The terminal console on a pseudo-terminal: a child process runs it with
// the terminal's other end in the test's hands, so the test can read what
// the program writes, stop and continue it, and hang the terminal up.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "graphics/graphics.h"
#include "platform/replace_file.h"
#include "platform/staged_file.h"
#include "support/test_support.h"

namespace kelo::platform {
namespace {

using namespace std::chrono_literals;

class PtyChild {
 public:
  // Runs `body` in a child process whose standard input, output and error
  // are an 80 x 25 xterm. The body calls ready() when the test may act.
  explicit PtyChild(const std::function<void(PtyChild&)>& body) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    // Taken before the child can change them: the modes the program finds.
    tcgetattr(master_, &initialModes_);
    const std::string slave = ptsname(master_);
    if (pipe(ready_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      // Not the child's controlling terminal: a hang-up sends no signal, the
      // program sees it only in what its reads return.
      const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
      for (int target : {0, 1, 2}) dup2(fd, target);
      close(master_);
      close(ready_[0]);
      setenv("TERM", "xterm", 1);
      unsetenv("NO_COLOR");
      body(*this);
      _exit(0);
    }
    close(ready_[1]);
  }
  ~PtyChild() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  // From the body: the test may act now; a result for the test.
  void ready() { report('R'); }
  void report(char c) { (void)!write(ready_[1], &c, 1); }
  // Waits for the body's report, reading the terminal meanwhile; 0 when
  // none came within `limit`.
  char waitReport(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pump(10ms);
      struct pollfd p {ready_[0], POLLIN, 0};
      char c = 0;
      if (poll(&p, 1, 0) == 1 && read(ready_[0], &c, 1) == 1) return c;
    }
    return 0;
  }
  bool waitReady() { return waitReport(5s) == 'R'; }
  // Keys typed at the terminal.
  void type(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
  int master() const { return master_; }
  const struct termios& initialModes() const { return initialModes_; }
  // What the program wrote to the terminal, read for `time`.
  void pump(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (master_ >= 0 && std::chrono::steady_clock::now() < end) {
      struct pollfd p {master_, POLLIN, 0};
      if (poll(&p, 1, 5) == 1 && (p.revents & POLLIN)) {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  void hangUp() {
    close(master_);
    master_ = -1;
  }
  // How the child ended, if it did within `limit` (waiting status), else -1.
  int waitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      pump(10ms);
    }
    return -1;
  }
  bool waitStopped() {
    int status = 0;
    return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  pid_t pid() const { return pid_; }

  std::string output;

 private:
  int master_ = -1;
  struct termios initialModes_ {};
  int ready_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The console open and waiting for a key, as the program is between keys.
void WaitForAKey(PtyChild& child) {
  TerminalConsole console;
  console.openDisplay();
  console.present();
  child.ready();
  console.readKey();
}

// The terminal hangs up (its window closed) without a signal reaching the
// program: it ends as on the hang-up signal instead of reading end-of-file
// for ever.
TEST(TerminalConsole, EndsWhenTheTerminalHangsUp) {
  PtyChild child(WaitForAKey);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitReady());
  child.pump(100ms);
  child.hangUp();
  const int status = child.waitExit(5s);
  ASSERT_NE(status, -1) << "still running after the hang-up";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

// Stopped, and the terminal set back to line mode meanwhile (as a shell
// does for itself): on continue the program's modes come back at once, so a
// key arrives without a line end and is not echoed.
TEST(TerminalConsole, TheTerminalModesComeBackOnContinue) {
  PtyChild child([](PtyChild& self) {
    TerminalConsole console;
    console.openDisplay();
    console.present();
    self.ready();
    const Key key = console.readKey();
    self.report(KeyValue(key) == KeyValue(Key::Up) ? 'U' : '?');
    console.readKey();
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitReady());
  child.pump(100ms);
  kill(child.pid(), SIGSTOP);
  ASSERT_TRUE(child.waitStopped());
  struct termios modes {};
  ASSERT_EQ(tcgetattr(child.master(), &modes), 0);
  modes.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(child.master(), TCSANOW, &modes), 0);
  kill(child.pid(), SIGCONT);
  child.pump(200ms);
  child.output.clear();
  child.type("\x1b[A");
  EXPECT_EQ(child.waitReport(2s), 'U');
  EXPECT_EQ(child.output.find("[A"), std::string::npos) << "echoed";
}

// Suspended (the terminal's suspend key or signal) and continued: the
// program reads keys again at once, and on leaving gives the terminal back
// in the modes it found it in.
TEST(TerminalConsole, SuspendAndContinueKeepTheTerminalsOwnModes) {
  PtyChild child([](PtyChild& self) {
    TerminalConsole console;
    console.openDisplay();
    console.present();
    self.ready();
    const Key key = console.readKey();
    console.closeDisplay();
    self.report(KeyValue(key) == KeyValue(Key::Up) ? 'U' : '?');
    console.readKey();
  });
  ASSERT_TRUE(child.started());
  const struct termios before = child.initialModes();
  ASSERT_TRUE(child.waitReady());
  child.pump(100ms);
  kill(child.pid(), SIGTSTP);
  ASSERT_TRUE(child.waitStopped());
  child.pump(100ms);
  kill(child.pid(), SIGCONT);
  child.pump(200ms);
  child.type("\x1b[A");
  EXPECT_EQ(child.waitReport(2s), 'U');
  struct termios after {};
  ASSERT_EQ(tcgetattr(child.master(), &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
}

// The terminal is cleared before the shell's line, so that old output is
// not taken for the shell's.
TEST(TerminalConsole, TheShellStartsOnAClearTerminal) {
  PtyChild child([](PtyChild& self) {
    TerminalConsole console;
    console.openDisplay();
    console.present();
    setenv("SHELL", "/bin/true", 1);
    console.runShell("the shell's line");
    self.ready();
    console.readKey();
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitReady());
  child.pump(100ms);
  const std::size_t line = child.output.find("the shell's line");
  ASSERT_NE(line, std::string::npos);
  const std::size_t fullScreenEnds = child.output.rfind("\x1b[?1049l", line);  // xterm's
  ASSERT_NE(fullScreenEnds, std::string::npos);
  const std::size_t cleared = child.output.find("\x1b[H\x1b[2J", fullScreenEnds);
  EXPECT_LT(cleared, line);
}

// A kitty image goes to the terminal once for each picture shown: presenting
// an unchanged picture again sends nothing, a changed one replaces it.
TEST(TerminalConsole, AnUnchangedPictureIsNotSentAgain) {
  PtyChild child([](PtyChild& self) {
    setenv("KELO_GRAPHICS", "kitty", 1);
    auto screen = std::make_unique<graphics::GraphicsScreen>();
    TerminalConsole console;
    console.openDisplay();
    screen->setBackground(15);
    screen->setColour(4);
    screen->line(0, 0, 639, 479);
    console.showPicture(screen.get());
    console.present();
    console.present();
    self.report('1');
    console.readKey();  // presents too
    screen->line(0, 479, 639, 0);
    console.present();
    console.present();
    self.report('2');
    console.readKey();
    console.showPicture(nullptr);
    console.present();
    self.ready();
    console.readKey();
  });
  ASSERT_TRUE(child.started());
  auto images = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = child.output.find("\x1b_Ga=T,f=100", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  ASSERT_EQ(child.waitReport(5s), '1');
  child.pump(100ms);
  EXPECT_EQ(images(), 1u);
  child.type("x");
  ASSERT_EQ(child.waitReport(5s), '2');
  child.pump(100ms);
  EXPECT_EQ(images(), 2u);
  child.type("x");
  ASSERT_TRUE(child.waitReady());
  child.pump(100ms);
  EXPECT_EQ(images(), 2u);
  EXPECT_NE(child.output.find("\x1b_Ga=d,d=I,i=1,q=2\x1b\\"), std::string::npos);  // taken away
}

TEST(TerminalConsole, MonochromeLooks) {
  struct Case {
    std::uint8_t attr;
    MonochromeLook look;
  } cases[] = {
      {0x07, {}},                                // normal text
      {0x0F, {.bold = true}},                    // bright
      {0x08, {.dim = true}},                     // an inactive menu item: back, not out
      {0x78, {.reverse = true, .dim = true}},    // the same on the bar
      {0x70, {.reverse = true}},                 // a bar
      {0x8F, {.bold = true, .blink = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(MonochromeLookOf(c.attr), c.look) << int(c.attr);
}

// A termination signal in the middle of writing a file whole, small or
// large, leaves no temporary file behind.
TEST(TerminalConsole, ASignalDuringAFileReplacementRemovesTheTemporaryFile) {
  // Large enough that the signal finds it being written.
  const std::string content(std::size_t{256} << 20, '7');
  struct Writer {
    const char* name;
    std::function<void(const std::string& path)> write;
  } writers[] = {
      {"replaced", [&](const std::string& path) { ReplaceFile(path, content); }},
      {"staged",
       [&](const std::string& path) {
         StagedFile file;
         if (file.open(path) && file.write(content)) file.commit();
       }},
  };
  for (const Writer& writer : writers) {
    test::TempDir dir;
    const std::string path = (dir.path() / "kelo.sys").string();
    PtyChild child([&](PtyChild& self) {
      TerminalConsole console;
      console.openDisplay();
      self.ready();
      writer.write(path);
      _exit(3);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitReady());
    EXPECT_TRUE(test::SignalWhileTemporaryFileExists(child.pid(), dir.path(), "kelo.sys.")) << writer.name;
    const int status = child.waitExit(10s);
    ASSERT_NE(status, -1) << writer.name;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << writer.name << ": the signal came too late";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << writer.name;
  }
}

}  // namespace
}  // namespace kelo::platform
