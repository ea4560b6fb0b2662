#include "screen/help.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/text_reader.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

constexpr std::size_t kHelpLineLength = 80;
constexpr std::size_t kTitleLength = 80;

// The window and title from the first line of a help file.
struct HelpHeading {
  int left = 0, top = 0, right = 0, bottom = 0;  // frame included
  std::string title;
};

std::string_view WithoutTrailingBlanks(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name;
}

// Foreground and background of a scheme entry, without the blink bit.
std::uint8_t WithoutBlink(std::uint8_t attr) { return static_cast<std::uint8_t>(attr & 0x7F); }

void ShowHelpFileMissing() {
  ScopedWindow box(FrameStyle::AlertFrame, Attr(FrameOnErrorBoxes), Attr(BackgroundForErrorMessages), " Error Message ",
                   5, 10, 75, 12);
  WriteLine({1, kCentred}, Attr(BackgroundForErrorMessages), "Help file not found!   < press return > ");
  ReadKey();
}

// A help file the viewer cannot lay out. The user may be in the middle of
// entering a well field, so this is reported and the program goes on.
void ShowHelpFileMalformed(std::string_view name) {
  std::string text = "Help file ";
  text += name;
  text += " is not in the right format - Press any key";
  MessageBox(1, 11, 80, 13, text);  // whole: a long name takes another row
}

// Four numbers, then the rest of that line as the title (with the blank
// before it) and one blank more. False when a number is not a number or the
// window would not fit on the screen with at least one text line and the
// prompt row inside.
bool ReadHeading(platform::TextReader& reader, HelpHeading& heading) {
  std::int64_t numbers[4] = {};
  for (std::int64_t& n : numbers) {
    if (!reader.tryReadInteger(n)) return false;
  }
  const auto [left, top, right, bottom] = numbers;
  if (left < 1 || top < 1 || right > platform::kScreenColumns || bottom > platform::kScreenRows) return false;
  if (right - left < 2 || bottom - top < 3) return false;
  heading.left = static_cast<int>(left);
  heading.top = static_cast<int>(top);
  heading.right = static_cast<int>(right);
  heading.bottom = static_cast<int>(bottom);
  heading.title = reader.readLine(kTitleLength);
  heading.title += ' ';
  // Keep the corners of the top frame line.
  const std::size_t room = static_cast<std::size_t>(heading.right - heading.left - 1);
  if (heading.title.size() > room) heading.title.resize(room);
  return true;
}

void ShowPages(platform::TextReader& reader, const HelpHeading& heading) {
  const std::uint8_t textAttr = WithoutBlink(Attr(TextColor));
  const std::uint8_t promptAttr = WithoutBlink(Attr(BackgroundForErrorMessages));
  const int pageLines = heading.bottom - heading.top - 2;

  ScopedWindow window(FrameStyle::AlertFrame, Attr(WindowFrame), Attr(TextColor), heading.title, heading.left,
                      heading.top, heading.right, heading.bottom);
  SetTextAttr(textAttr);
  ClearWindow();
  Key key = Key::None;
  while (!reader.atEnd() && key != Key::Escape) {
    for (int n = 0; n < pageLines && !reader.atEnd(); ++n) {
      WriteText(reader.readTextView(kHelpLineLength));
      reader.skipLine();
      WriteLineEnd();
    }
    SetTextAttr(promptAttr);
    WriteText(" <press return> ");
    key = ReadKey();
    SetTextAttr(textAttr);
    ClearWindow();
  }
}

}  // namespace

void ShowHelp(const std::string& name, const std::string& startDirectory) {
  // Whoever called leaves with the cursor and text colours it had.
  platform::Page& page = platform::InstalledConsole().page();
  const int cursorRow = page.cursorRow, cursorColumn = page.cursorColumn;
  const bool cursorVisible = page.cursorVisible;
  const std::uint8_t attr = TextAttr();

  const std::string_view fileName = WithoutTrailingBlanks(name);
  std::vector<std::string> directories{startDirectory};
  for (std::string& directory : platform::InstalledDataDirectories()) directories.push_back(std::move(directory));
  const std::optional<std::string> path = platform::FindDataFile(std::string(fileName), directories);
  platform::TextReader reader;
  HelpHeading heading;
  if (!path || (!reader.open(*path) && reader.openStatus() != platform::FileStatus::TooLarge)) {
    ShowHelpFileMissing();
  } else if (!reader.isOpen()) {
    ShowHelpFileMalformed(fileName);
  } else if (!ReadHeading(reader, heading)) {
    ShowHelpFileMalformed(fileName);
  } else {
    ShowPages(reader, heading);
  }

  SetTextAttr(attr);
  page.cursorRow = cursorRow;
  page.cursorColumn = cursorColumn;
  page.cursorVisible = cursorVisible;
}

}  // namespace kelo
