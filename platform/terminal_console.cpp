#include "platform/terminal_console.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/replace_file.h"
#include "platform/terminal_picture.h"
#include "platform/terminal_query.h"

namespace kelo::platform {

namespace {

// The one terminal console and whether its display is open: at namespace
// scope for the signal handlers, which give the terminal back.
TerminalConsole* liveConsole = nullptr;
volatile sig_atomic_t displayIsOpen = 0;

void RestoreTerminalFromSignal() {
  if (displayIsOpen) {
    displayIsOpen = 0;
    endwin();
  }
}

// The process group of the shell started from the program while it runs,
// and whether the terminal was handed to it: at namespace scope for the
// termination handler, which hangs the shell up.
volatile sig_atomic_t shellGroup = 0;
volatile sig_atomic_t shellHasTerminal = 0;

// Makes `group` the terminal's foreground, from whatever group the caller
// is in (a background group would be stopped for trying).
void GiveTerminalTo(pid_t group) {
  sigset_t held, before;
  sigemptyset(&held);
  sigaddset(&held, SIGTTOU);
  sigprocmask(SIG_BLOCK, &held, &before);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The program ends while the shell runs: the shell's group and the job in
// the terminal's foreground get the hang-up signal, as when the terminal
// hangs up, and the terminal comes back to the program's group for whoever
// started the program.
void EndShellFromSignal() {
  const pid_t group = shellGroup;
  if (group <= 0) return;
  shellGroup = 0;
  const pid_t foreground = shellHasTerminal ? tcgetpgrp(STDIN_FILENO) : -1;
  for (pid_t hungUp : {group, foreground}) {
    if (hungUp <= 0 || hungUp == getpgrp() || (hungUp == foreground && foreground == group)) continue;
    kill(-hungUp, SIGHUP);
    kill(-hungUp, SIGCONT);  // a stopped job hears it too
  }
  if (!shellHasTerminal) return;
  shellHasTerminal = 0;
  // A shell on its way out may still set the terminal's foreground to its
  // own group: it is given a moment to end first (the shell leader is the
  // program's child), so that the terminal surely comes back.
  for (int waited = 0; waited < 100; ++waited) {
    if (waitpid(group, nullptr, WNOHANG) != 0) break;
    const struct timespec tick {0, 10'000'000};
    nanosleep(&tick, nullptr);
  }
  GiveTerminalTo(getpgrp());
}

// Termination and crash signals alike: give the terminal back, end a shell
// started from the program and remove a half-written file, then let the
// signal take its default course.
extern "C" void HandleFatalSignal(int sig) {
  RemoveUnfinishedReplacement();
  EndShellFromSignal();
  RestoreTerminalFromSignal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// The program's terminal modes, kept for the continue handler.
struct termios programModes;
volatile sig_atomic_t haveProgramModes = 0;

void NoteProgramMode() {
  haveProgramModes = 0;
  haveProgramModes = tcgetattr(STDIN_FILENO, &programModes) == 0 ? 1 : 0;
}

// Curses' own suspend handler, which the one here wraps: it gives the
// terminal back, stops, and on continuing notes the terminal's modes as the
// ones to leave it in and takes the display back itself.
struct sigaction cursesSuspend {};
// Set while curses' handler runs, so that the continue handler leaves the
// modes to it then.
volatile sig_atomic_t suspending = 0;

extern "C" void HandleSuspend(int sig, siginfo_t* info, void* context) {
  suspending = 1;
  if (cursesSuspend.sa_flags & SA_SIGINFO) {
    cursesSuspend.sa_sigaction(sig, info, context);
  } else {
    cursesSuspend.sa_handler(sig);
  }
  suspending = 0;
}

// Back after a plain stop: the terminal modes come back at once, whatever
// the shell set meanwhile, so the next key is read as the program reads
// keys (raw, unechoed), not only after a line end.
extern "C" void HandleContinue(int) {
  if (!displayIsOpen || !haveProgramModes || suspending) return;
  const int savedErrno = errno;
  // Continued in the background: the modes wait for the foreground.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground < 0 || foreground == getpgrp()) tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes);
  errno = savedErrno;
}

// No more input from the terminal: it hung up (the window was closed, the
// line dropped) or gave an end-of-file. Checked only after a read that
// should have waited came back empty.
bool TerminalGone() {
  struct pollfd in {STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, 0) <= 0) return false;
  if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  int waiting = 0;
  return (in.revents & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = HandleFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
  struct sigaction resume {};
  resume.sa_handler = HandleContinue;
  resume.sa_flags = SA_RESTART;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, nullptr);
  struct sigaction suspend {};
  if (sigaction(SIGTSTP, nullptr, &suspend) == 0 && (suspend.sa_flags & SA_SIGINFO) == 0 &&
      suspend.sa_handler != SIG_DFL && suspend.sa_handler != SIG_IGN) {
    cursesSuspend = suspend;
    suspend.sa_sigaction = HandleSuspend;
    suspend.sa_flags |= SA_SIGINFO;
    sigaction(SIGTSTP, &suspend, nullptr);
  } else if ((suspend.sa_flags & SA_SIGINFO) && suspend.sa_sigaction != HandleSuspend) {
    cursesSuspend = suspend;
    suspend.sa_sigaction = HandleSuspend;
    sigaction(SIGTSTP, &suspend, nullptr);
  }
#if !defined(__SANITIZE_ADDRESS__)
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
#endif
}

// PC colour numbers (bit 0 blue, bit 1 green, bit 2 red) to curses colours.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Colour pairs. With 16 colours: pair 1 + fg + 16 * bg. With 8: bg * 8 + fg,
// where pair 0 is the terminal's default, set to white on black, so the
// white-on-black and black-on-black slots swap.
short PairFor(int fg, int bg, bool bright16) {
  if (bright16) return static_cast<short>(1 + fg + 16 * bg);
  int p = bg * 8 + (fg & 7);
  if (p == 7) return 0;
  if (p == 0) return 7;
  return static_cast<short>(p);
}

chtype LineGlyphChar(LineGlyph g) {
  switch (g) {
    case LineGlyph::UpperLeft: return ACS_ULCORNER;
    case LineGlyph::UpperRight: return ACS_URCORNER;
    case LineGlyph::LowerLeft: return ACS_LLCORNER;
    case LineGlyph::LowerRight: return ACS_LRCORNER;
    case LineGlyph::Horizontal: return ACS_HLINE;
    case LineGlyph::Vertical: return ACS_VLINE;
    case LineGlyph::LeftTee: return ACS_LTEE;
    case LineGlyph::RightTee: return ACS_RTEE;
    case LineGlyph::TopTee: return ACS_TTEE;
    case LineGlyph::BottomTee: return ACS_BTEE;
    case LineGlyph::Cross: return ACS_PLUS;
    case LineGlyph::Shade: return ACS_CKBOARD;
    case LineGlyph::Block: return ACS_BLOCK;
    case LineGlyph::None: break;
  }
  return 0;
}

const char kEnlargeRequest[] = "Please enlarge the terminal to at least 80 x 25 for Kelo.";

}  // namespace

MonochromeLook MonochromeLookOf(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  MonochromeLook look;
  look.reverse = bg != 0;
  look.dim = fg == 8;
  look.bold = (fg & 8) != 0 && !look.dim;
  look.blink = (attr & 0x80) != 0;
  return look;
}

TerminalConsole::TerminalConsole() { liveConsole = this; }

TerminalConsole::~TerminalConsole() {
  closeDisplay();
  if (liveConsole == this) liveConsole = nullptr;
}

bool TerminalConsole::HaveTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

DisplayKind TerminalConsole::openDisplay() {
  if (open_) return color_ ? DisplayKind::Color : DisplayKind::Monochrome;
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  // What pictures the terminal takes, asked (if need be) while the terminal
  // is still in its own modes, before curses takes it.
  const PictureChoice pictures = ChoosePictureMode();
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fputs("kelo: cannot use this terminal (check TERM)\n", stderr);
    std::exit(1);
  }
  open_ = true;
  displayIsOpen = 1;
  InstallSignalHandlers();
  raw();
  noecho();
  nonl();
  // The terminal's bytes go to the key decoder as they come, escape
  // sequences included: curses decodes only the forms TERM names.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  loadTerminalKeys();
  // Keys typed while the terminal was being asked are the first keys.
  decoder_.feedBytes(pictures.typedAhead, pending_);
  leaveok(stdscr, FALSE);
  NoteProgramMode();

  const char* noColor = std::getenv("NO_COLOR");
  bool wantColor = has_colors() && !(noColor != nullptr && noColor[0] != '\0');
  color_ = false;
  if (wantColor && start_color() == OK) {
    brightColors_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    brightBackgrounds_ = brightColors_ && COLOR_PAIRS >= 257;
    if (!brightColors_) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < (brightBackgrounds_ ? 16 : 8); ++bg) {
      for (int fg = 0; fg < (brightColors_ ? 16 : 8); ++fg) {
        short pair = PairFor(fg, bg, brightColors_);
        if (pair == 0) continue;
        short cf = static_cast<short>(kPcToCurses[fg & 7] + ((fg & 8) && brightColors_ ? 8 : 0));
        short cb = static_cast<short>(kPcToCurses[bg & 7] + (bg & 8));
        init_pair(pair, cf, cb);
      }
    }
    color_ = true;
  }
  repaintAll_ = true;
  shownCursor_ = -1;
  // Symbols: braille dots where the locale has them, but the block elements
  // on the Linux console, whose fonts lack braille; ASCII without UTF-8.
  const char* term = std::getenv("TERM");
  const bool linuxConsole = term != nullptr && std::strncmp(term, "linux", 5) == 0;
  const SymbolSet symbols = !utf8_ ? SymbolSet::Ascii : linuxConsole ? SymbolSet::Blocks : SymbolSet::Braille;
  painter_ = std::make_unique<TerminalPicture>(
      pictures.mode, symbols,
      [this](int row, int column, wchar_t symbol, int fg, int bg) { drawPictureCell(row, column, symbol, fg, bg); });
  picturesPossible_ = pictures.canShow;
  checkSize();
  return color_ ? DisplayKind::Color : DisplayKind::Monochrome;
}

void TerminalConsole::closeDisplay() {
  if (!open_) return;
  if (pictureShown_ && painter_) painter_->erase();
  pictureShown_ = false;
  curs_set(1);
  displayIsOpen = 0;
  endwin();
  open_ = false;
}

bool TerminalConsole::checkSize() {
  bool small = LINES < kScreenRows || COLS < kScreenColumns;
  if (small != tooSmall_) {
    tooSmall_ = small;
    repaintAll_ = true;
    if (small) {
      erase();
      attrset(A_NORMAL);
      mvaddnstr(0, 0, kEnlargeRequest, COLS);
      curs_set(0);
      shownCursor_ = 0;
      refresh();
    } else {
      clear();
    }
  } else if (small) {
    erase();
    mvaddnstr(0, 0, kEnlargeRequest, COLS);
    refresh();
  }
  return !small;
}

void TerminalConsole::drawCell(int row, int column, const Cell& cell) {
  int fg = cell.attr & 0x0F;
  int bg = (cell.attr >> 4) & 0x07;
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (color_) {
    pair = PairFor(fg, bg, brightColors_);
    if ((fg & 8) && !brightColors_) attrs |= A_BOLD;
    if (cell.attr & 0x80) attrs |= A_BLINK;
  } else {
    const MonochromeLook look = MonochromeLookOf(cell.attr);
    if (look.reverse) attrs |= A_REVERSE;
    if (look.bold) attrs |= A_BOLD;
    if (look.dim) attrs |= A_DIM;
    if (look.blink) attrs |= A_BLINK;
  }

  if (utf8_) {
    wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, wc, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &cc);
  } else {
    chtype ch = LineGlyphChar(Cp437LineGlyph(cell.ch));
    if (ch == 0) ch = static_cast<unsigned char>(Cp437ToAscii(cell.ch));
    mvaddch(row - 1, column - 1, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void TerminalConsole::drawPictureCell(int row, int column, wchar_t symbol, int foreground, int background) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (color_ && brightColors_) {
    // Without pairs for light backgrounds, a light background is drawn as
    // the foreground of a reversed pair (a light foreground on it then
    // shows in its dark form).
    if (foreground < 0) foreground = background;
    if (background >= 8 && !brightBackgrounds_) {
      pair = PairFor(background, foreground & 7, true);
      attrs |= A_REVERSE;
    } else {
      pair = PairFor(foreground, background, true);
    }
  } else if (color_ && foreground < 0 && background >= 8) {
    // A blank whose background is all that shows: the light colour as the
    // bold foreground of a reversed pair, which eight-colour terminals show
    // bright.
    pair = PairFor(background & 7, 0, false);
    attrs |= A_REVERSE | A_BOLD;
  } else if (color_) {
    pair = PairFor(foreground & 15, background & 7, false);
    if (foreground & 8) attrs |= A_BOLD;
  }
  if (utf8_) {
    wchar_t wc[2] = {symbol, L'\0'};
    cchar_t cc;
    setcchar(&cc, wc, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &cc);
  } else {
    chtype ch = symbol > 32 && symbol < 127 ? static_cast<chtype>(symbol) : ' ';
    mvaddch(row - 1, column - 1, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void TerminalConsole::presentPage() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = page_.at(row, column);
      Cell& old = shown_.at(row, column);
      if (!repaintAll_ && cell == old) continue;
      drawCell(row, column, cell);
      old = cell;
    }
  }
  repaintAll_ = false;
}

void TerminalConsole::present() {
  if (!open_) return;
  if (!checkSize()) return;
  if (picture_ != nullptr) {
    if (painter_) {
      bool full = !pictureShown_ || repaintAll_;
      if (!pictureShown_) {
        // The text page stays in curses' picture of the screen; the picture
        // is painted over it.
        curs_set(0);
        shownCursor_ = 0;
      }
      painter_->paint(*picture_, full);
      pictureShown_ = true;
      repaintAll_ = false;
    }
    return;
  }
  presentPage();
  int wanted = page_.cursorVisible ? 1 : 0;
  if (wanted != shownCursor_) {
    curs_set(wanted);
    shownCursor_ = wanted;
  }
  if (page_.cursorVisible) move(page_.cursorRow - 1, page_.cursorColumn - 1);
  refresh();
}

// The key sequences the terminal's description gives, in addition to the
// common forms the decoder knows.
void TerminalConsole::loadTerminalKeys() {
  struct Capability {
    const char* name;
    Key key;
  };
  static constexpr Capability kCapabilities[] = {
      {"kf1", Key::F1},     {"kf2", Key::F2},    {"kf3", Key::F3},    {"kf4", Key::F4},     {"kf5", Key::F5},
      {"kf6", Key::F6},     {"kf7", Key::F7},    {"kf8", Key::F8},    {"kf9", Key::F9},     {"kf10", Key::F10},
      {"khome", Key::Home}, {"kend", Key::End},  {"kcuu1", Key::Up},  {"kcud1", Key::Down}, {"kcub1", Key::Left},
      {"kcuf1", Key::Right}, {"kpp", Key::PgUp}, {"knp", Key::PgDn},  {"kich1", Key::Ins},  {"kdch1", Key::Del},
      {"ka1", Key::Home},   {"ka3", Key::PgUp},  {"kc1", Key::End},   {"kc3", Key::PgDn},   {"kent", Key::Enter},
  };
  decoder_ = KeyDecoder();
  for (const Capability& c : kCapabilities) {
    char* bytes = tigetstr(c.name);
    if (bytes != nullptr && bytes != reinterpret_cast<char*>(-1)) decoder_.addSequence(bytes, c.key);
  }
}

bool TerminalConsole::pollInput(bool wait) {
  // Within an escape sequence the rest of it is waited for briefly, whether
  // or not the caller waits for a key.
  bool inSequence = decoder_.inSequence();
  timeout(inSequence ? KeyDecoder::kSequenceWaitMs : (wait ? -1 : 0));
  wint_t wc = 0;
  int kind = get_wch(&wc);
  timeout(-1);
  if (kind == ERR) {
    if (!inSequence) {
      // A read that should have waited came back empty because the user is
      // gone: end as on a hang-up signal, terminal restored.
      if (wait && TerminalGone()) HandleFatalSignal(SIGHUP);
      return false;
    }
    decoder_.flush(pending_);
    return true;
  }
  if (kind == KEY_CODE_YES) {
    if (wc == KEY_RESIZE) {
      repaintAll_ = true;
      present();
    }
    return true;
  }
  decoder_.feed(static_cast<char32_t>(wc), pending_);
  return true;
}

Key TerminalConsole::readKey() {
  while (pending_.empty()) {
    present();
    pollInput(true);
  }
  Key k = pending_.front();
  pending_.pop_front();
  return k;
}

bool TerminalConsole::keyWaiting() {
  if (!pending_.empty()) return true;
  present();
  while (pending_.empty() && pollInput(false)) {
  }
  return !pending_.empty();
}

void TerminalConsole::delay(int milliseconds) {
  present();
  napms(milliseconds);
}

void TerminalConsole::errorTone() { beep(); }
void TerminalConsole::bell() { beep(); }

bool TerminalConsole::runShell(std::string_view message) {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || shell[0] == '\0') shell = "/bin/sh";
  if (pictureShown_ && painter_) painter_->erase();
  pictureShown_ = false;
  def_prog_mode();
  endwin();
  displayIsOpen = 0;
  // A clear terminal, so that nothing on it from before passes for the
  // shell's output.
  const char* clearScreen = tigetstr("clear");
  if (clearScreen != nullptr && clearScreen != reinterpret_cast<char*>(-1)) putp(clearScreen);
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);

  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  // The shell runs in a process group of its own, in the terminal's
  // foreground when the program is, as a job of a shell does: should the
  // program be ended meanwhile, that group is ended with it.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  const bool handOver = foreground >= 0 && foreground == getpgrp();
  bool started = false;
  // Held until the shell's group is noted for the handlers, and again while
  // the note goes.
  sigset_t termination, unheld;
  sigemptyset(&termination);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&termination, sig);
  sigprocmask(SIG_BLOCK, &termination, &unheld);
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (handOver) GiveTerminalTo(getpid());
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    sigprocmask(SIG_SETMASK, &unheld, nullptr);
    execl(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) {
    setpgid(pid, pid);  // whichever of the two comes first
    if (handOver) GiveTerminalTo(pid);
    shellGroup = pid;
    shellHasTerminal = handOver ? 1 : 0;
    sigprocmask(SIG_SETMASK, &unheld, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    sigprocmask(SIG_BLOCK, &termination, nullptr);
    if (shellHasTerminal) GiveTerminalTo(getpgrp());
    shellGroup = 0;
    shellHasTerminal = 0;
  }
  sigprocmask(SIG_SETMASK, &unheld, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);

  reset_prog_mode();
  displayIsOpen = 1;
  clearok(curscr, TRUE);
  repaintAll_ = true;
  shownCursor_ = -1;
  tooSmall_ = false;
  checkSize();
  return started;
}

bool TerminalConsole::canShowPictures() { return open_ && picturesPossible_ && (color_ || utf8_); }

void TerminalConsole::showPicture(const PictureSource* screen) {
  if (screen == nullptr && pictureShown_) {
    if (painter_) painter_->erase();
    pictureShown_ = false;
    repaintAll_ = true;
    clearok(curscr, TRUE);
  }
  picture_ = screen;
}


}  // namespace kelo::platform
