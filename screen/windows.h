// Framed windows that save what they cover, and the three small dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace kelo {

enum class FrameStyle { SingleFrame = 0, MenuFrame = 1, PullDownFrame = 2, AlertFrame = 3 };

// The eight characters of a style: top-left, top-right, bottom-left,
// bottom-right, horizontal, vertical, left tee, right tee.
const std::uint8_t* FrameChars(FrameStyle style);

struct SavedWindow {
  std::uint8_t left = 0, top = 0, width = 0, height = 0;
  std::uint8_t previousLeft = 1, previousTop = 1, previousRight = 80, previousBottom = 25;
  std::vector<ScreenCell> cells;  // empty while closed
  bool isOpen() const { return !cells.empty(); }
};

void DrawFrame(FrameStyle style, int left, int top, int width, int height, std::uint8_t attr);
void ClearBoxInside(int left, int top, int width, int height, std::uint8_t attr);
std::vector<ScreenCell> SaveAndDrawBox(FrameStyle style, int left, int top, int width, int height,
                                       std::uint8_t frameAttr, std::uint8_t insideAttr);
void RestoreBox(std::vector<ScreenCell>& cells, int left, int top, int width, int height);

void OpenWindow(FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr, std::string_view title, int left,
                int top, int right, int bottom, SavedWindow& saved);
void CloseWindow(SavedWindow& saved);

// A window that closes itself: opened by the constructor (as OpenWindow)
// and closed by the destructor when it is still open, so an early return or
// an exception does not leave it on the screen. It keeps its cells in a
// SavedWindow of its own, or in the caller's (e.g. a program-wide one that
// others look at). Windows close in the reverse order of opening, as
// scopes end.
class ScopedWindow {
 public:
  ScopedWindow(FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr, std::string_view title, int left,
               int top, int right, int bottom);
  ScopedWindow(SavedWindow& saved, FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr,
               std::string_view title, int left, int top, int right, int bottom);
  ~ScopedWindow() { close(); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  // CloseWindow now, when still open; the destructor then does nothing.
  void close() {
    if (saved_.isOpen()) CloseWindow(saved_);
  }
  SavedWindow& saved() { return saved_; }

 private:
  SavedWindow own_;
  SavedWindow& saved_;
};

// A text longer than the box's inside is laid out on as many rows as it
// needs (broken at blanks) and the box grows by them; see WrapText.
void MessageBox(int left, int top, int right, int bottom, std::string_view text);
void NoticeBox(int left, int top, int right, int bottom, std::string_view text);
// The question centred on the first row of a box; waits for Y or N (other
// keys are ignored) and is true for Y.
bool AskYesNo(int left, int top, int right, int bottom, std::string_view question);

// A note that needs no answer, at the bottom of the screen in the status
// box colours: `before` and then `name` (a file's name, shortened at its
// start to fit the row), shown for two seconds or until a key is pressed;
// the key is left unread.
void StatusNote(std::string_view before, std::string_view name);

// `text` in lines of at most `width` characters, broken at blanks (the
// blanks at a break are dropped; a word longer than the width is broken at
// the width). A text that fits is one line, exactly as given.
std::vector<std::string_view> WrapText(std::string_view text, int width);

}  // namespace kelo
