/*
 * Gives tests a scratch directory, scripted key presses, a cap on file size and a way to compare
 * the virtual console's page with expected text. The directory and the cap change state of the
 * whole process (working directory, file size limit, signal handler) and put it back in their
 * destructors, so they must live as long as the code that relies on them. For screen checks, page
 * cells are turned from code page 437 into UTF-8 and trimmed on the right, and the expected text
 * is split and trimmed the same way before the two are compared row by row.
 */
#include "support/test_support.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/cp437.h"

#include "platform/keys.h"

namespace kelo::test {

// create_directory returns false when the name is already there, so the loop draws another number
// until the directory is newly made. The process then moves into it, and relative file names in a
// test land there.
TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("kelo-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor. The
  // working directory is restored before the directory it pointed to is removed.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::path p = path_ / name;
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p;
}

// Binary mode keeps "\r\n" as written. A missing file gives the empty string, just as an empty one
// does.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts direct entries of every kind, subdirectories and pipes included, without descending.
std::size_t FilesIn(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

// Polls about once a millisecond, up to 5000 times, for a name starting with the prefix. The
// process gets SIGTERM either way; the result tells whether the file was seen first.
bool SignalWhileTemporaryFileExists(int pid, const std::filesystem::path& dir, const std::string& prefix) {
  for (int i = 0; i < 5000; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) {
        kill(pid, SIGTERM);
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGTERM);
  return false;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with EFBIG
  // instead.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
  haveSaved_ = true;
  rlimit limit = saved_;
  // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft limit
  // again.
  limit.rlim_cur = bytes;
  set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (haveSaved_) setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, handler_);
}

void TypeKeys(platform::VirtualConsole& console, std::string_view keys) {
  struct Named {
    std::string_view name;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"Enter", Key::Enter}, {"Esc", Key::Escape}, {"BS", Key::Backspace}, {"Tab", Key::Tab},
      {"Left", Key::Left},   {"Right", Key::Right}, {"Up", Key::Up},       {"Down", Key::Down},
      {"Home", Key::Home},   {"End", Key::End},     {"PgUp", Key::PgUp},   {"PgDn", Key::PgDn},
      {"Ins", Key::Ins},     {"Del", Key::Del},     {"F10", Key::F10},     {"F1", Key::F1},
      {"F2", Key::F2},       {"F3", Key::F3},       {"F4", Key::F4},       {"F5", Key::F5},
      {"F6", Key::F6},       {"F7", Key::F7},       {"F8", Key::F8},       {"F9", Key::F9},
  };
  std::size_t i = 0;
  while (i < keys.size()) {
    bool matched = false;
    if (keys[i] == '<') {
      for (const Named& n : kNamed) {
        std::string_view rest = keys.substr(i + 1);
        // Requiring '>' right after the name keeps "F1" from matching "<F10>". A '<' that starts
        // no known name is typed as a plain character.
        if (rest.size() > n.name.size() && rest.substr(0, n.name.size()) == n.name && rest[n.name.size()] == '>') {
          console.key(n.key);
          i += n.name.size() + 2;
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      console.key(CharKey(keys[i]));
      ++i;
    }
  }
}

namespace {

// Three bytes reach up to U+FFFF, enough for code page 437. U+2500, for example, becomes E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string RowText(const platform::Page& page, int row, int firstColumn, int lastColumn) {
  std::string out;
  int last = lastColumn;
  while (last >= firstColumn && page.at(row, last).ch == ' ') --last;
  for (int column = firstColumn; column <= last; ++column) AppendUtf8(out, platform::Cp437ToUnicode(page.at(row, column).ch));
  return out;
}

std::string TrimRight(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;
  return std::string(line.substr(0, end));
}

// Drops one newline at each end, so a raw string can start and end on lines of its own: "\nab
// \ncd\n" gives "ab" and "cd". Empty text still gives one empty line.
std::vector<std::string> Lines(std::string_view text) {
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::vector<std::string> lines;
  for (;;) {
    std::size_t end = text.find('\n');
    lines.push_back(TrimRight(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string ScreenText(const platform::Page& page, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  std::string out;
  for (int row = firstRow; row <= lastRow; ++row) {
    if (row > firstRow) out += '\n';
    out += RowText(page, row, firstColumn, lastColumn);
  }
  return out;
}

::testing::AssertionResult ScreenRowsAre(const platform::Page& page, int firstRow, int firstColumn, int lastColumn,
                                         std::string_view expected) {
  const std::vector<std::string> want = Lines(expected);
  const int lastRow = firstRow + static_cast<int>(want.size()) - 1;
  // Checked before any cell is read. Three expected lines from row 8 end at row 10.
  if (firstRow < 1 || lastRow > platform::kScreenRows || firstColumn < 1 || lastColumn > platform::kScreenColumns ||
      firstColumn > lastColumn) {
    return ::testing::AssertionFailure() << "rows " << firstRow << " to " << lastRow << ", columns " << firstColumn
                                         << " to " << lastColumn << " are not all on the page";
  }
  std::ostringstream diff;
  bool same = true;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::string& w = want[static_cast<std::size_t>(row - firstRow)];
    std::string got = RowText(page, row, firstColumn, lastColumn);
    if (got == w) {
      diff << "  " << std::setw(3) << row << " |" << got << "\n";
    } else {
      same = false;
      diff << "- " << std::setw(3) << row << " |" << w << "\n";
      diff << "+ " << std::setw(3) << row << " |" << got << "\n";
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rows " << firstRow << " to " << lastRow << ", columns " << firstColumn
                                       << " to " << lastColumn << " differ (- expected, + on the screen):\n"
                                       << diff.str();
}

}  // namespace kelo::test

// LeakSanitizer, in the sanitizer build: fontconfig's own caches, which
// cairo's font lookup in the map tests fills and nothing frees before the
// process ends, are no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
