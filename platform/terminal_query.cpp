/*
 * Settles how pictures are shown in steps of rising cost: the setting, then marks in the
 * environment, and last a question put to the terminal itself. The question needs line mode and
 * echo switched off, so the terminal's settings are saved first and put back once the answers are
 * in or time is up. One parser serves twice: in the read loop it tells whether the answers are
 * complete, and afterwards it splits them from keys typed meanwhile, which travel on in the
 * choice.
 */
#include "platform/terminal_query.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/replace_file.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace kelo::platform {

namespace {

// The casts matter: tolower is undefined for negative values, which a plain char above 127 may
// have.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The numbers of "ESC [ ? n ; n ; ... c" starting at `at` (just after the
// "?"); false when the bytes there are not such a reply (yet).
bool DeviceAttributes(std::string_view bytes, std::size_t at, bool& sixels, std::size_t& end) {
  // -1 stands for "no digit since the last separator", so an empty field is not taken for a
  // number. From "62;4;22c" come 62, 4 (sixels) and 22, and `end` lands just past the "c".
  int value = -1;
  for (std::size_t i = at; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // The cap keeps a long run of digits from overflowing int: the next step reaches 1000009 at
      // most.
      if (value > 100000) value = 100000;
    } else if (c == ';' || c == 'c') {
      if (value == 4) sixels = true;
      value = -1;
      if (c == 'c') {
        end = i + 1;
        return true;
      }
    } else {
      return false;
    }
  }
  // The bytes ran out before the closing "c". The caller then leaves them among the keys and
  // `complete` stays false, so AskTerminal reads on.
  return false;
}

}  // namespace

GraphicsSetting GraphicsSettingOf(std::string_view value) {
  if (SameWord(value, "kitty")) return GraphicsSetting::Kitty;
  if (SameWord(value, "sixels")) return GraphicsSetting::Sixels;
  if (SameWord(value, "symbols")) return GraphicsSetting::Symbols;
  if (SameWord(value, "none")) return GraphicsSetting::None;
  return GraphicsSetting::Detect;
}

TerminalAnswers ParseTerminalAnswers(std::string_view bytes) {
  TerminalAnswers answers;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::string_view rest = bytes.substr(i);
    if (rest.starts_with("\x1b_")) {
      // ESC _ <command> ESC backslash; kitty's: G <keys> ; <message>, the
      // message OK or an error name.
      const std::size_t stop = rest.find("\x1b\\");
      // Without its terminator the command cannot be judged, and all that follows may belong to
      // it. While AskTerminal is still reading this is provisional, as the next round parses from
      // the first byte again.
      if (stop == std::string_view::npos) {
        answers.keys += rest;
        break;
      }
      const std::string_view body = rest.substr(2, stop - 2);
      const std::size_t semicolon = body.find(';');
      if (body.starts_with("G") && semicolon != std::string_view::npos &&
          body.substr(0, semicolon).find("i=31") != std::string_view::npos && body.substr(semicolon + 1) == "OK")
        answers.kitty = true;
      // The command is dropped whether or not it said OK, so an error reply does not turn into
      // keystrokes.
      i += stop + 2;
      continue;
    }
    if (rest.starts_with("\x1b[?")) {
      bool sixels = false;
      std::size_t end = 0;
      if (DeviceAttributes(bytes, i + 3, sixels, end)) {
        answers.sixels = answers.sixels || sixels;
        answers.complete = true;
        i = end;
        continue;
      }
    }
    answers.keys += bytes[i];
    ++i;
  }
  return answers;
}

std::string AskTerminal(int in, int out, int timeoutMs) {
  std::string answers;
  if (!isatty(in) || !isatty(out)) return answers;
  termios saved{};
  if (tcgetattr(in, &saved) != 0) return answers;
  termios quiet = saved;
  // In line mode read would hold the answers back until a line end, which they do not contain.
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at 0 read returns at once with what is there; the waiting is left to poll, which
  // knows the deadline.
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(in, TCSANOW, &quiet) != 0) return answers;
  const bool asked = WriteAll(out, kGraphicsQueries) == 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // An answer may be split between two reads, so the whole collection is parsed each round. The
  // size limit ends the loop when input keeps coming without the device attributes.
  while (asked && !ParseTerminalAnswers(answers).complete && answers.size() < 4096) {
    // Time left is worked out anew each round, so neither a trickle of bytes nor a signal
    // stretches the total wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{in, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answers.append(buffer, static_cast<std::size_t>(n));
  }
  // A terminal that knows neither query may have shown part of one as text
  // on the cursor's line (still the empty line after the command): clear it.
  const std::string_view clearLine = "\r\x1b[2K";
  if (write(out, clearLine.data(), clearLine.size()) < 0) {
    // Nothing to do: the display is taken next and drawn in full.
  }
  // TCSANOW leaves unread input in place, so keys not yet read here still reach the program.
  tcsetattr(in, TCSANOW, &saved);
  return answers;
}

PictureChoice ChoosePictureMode(const std::vector<std::string>& environment, const std::function<std::string()>& ask) {
  for (const std::string& entry : environment) {
    if (!entry.starts_with("KELO_GRAPHICS=")) continue;
    // 14 is the length of "KELO_GRAPHICS=". An unknown word gives Detect, which only leaves the
    // switch, and the search goes on.
    switch (GraphicsSettingOf(std::string_view(entry).substr(14))) {
      case GraphicsSetting::Kitty: return {true, PictureMode::Kitty, {}};
      case GraphicsSetting::Sixels: return {true, PictureMode::Sixels, {}};
      case GraphicsSetting::Symbols: return {true, PictureMode::Symbols, {}};
      case GraphicsSetting::None: return {false, PictureMode::Symbols, {}};
      case GraphicsSetting::Detect: break;
    }
  }
  // tmux passes no image through; the Linux console shows none.
  for (const std::string& entry : environment)
    if (entry.starts_with("TMUX=") || entry == "TERM=linux") return {true, PictureMode::Symbols, {}};
  // Symbols from the environment counts as "not settled" here, and only then is the terminal
  // asked.
  const PictureMode known = DetectPictureMode(environment);
  if (known != PictureMode::Symbols) return {true, known, {}};
  TerminalAnswers answers = ParseTerminalAnswers(ask ? ask() : std::string());
  // Kitty goes before sixels when the terminal reports both; with no answer at all the choice is
  // symbols.
  const PictureMode mode = answers.kitty    ? PictureMode::Kitty
                           : answers.sixels ? PictureMode::Sixels
                                            : PictureMode::Symbols;
  return {true, mode, std::move(answers.keys)};
}

PictureChoice ChoosePictureMode() {
  std::vector<std::string> environment;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) environment.emplace_back(*e);
  return ChoosePictureMode(environment, [] { return AskTerminal(STDIN_FILENO, STDOUT_FILENO, 200); });
}

}  // namespace kelo::platform
