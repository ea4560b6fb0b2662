// The console on a real terminal, through ncursesw. This file pair is the
// only place that talks to the terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace kelo::platform {

// How a PC text attribute shows on a terminal without colours: a background
// as reverse video, the intensity bit as bold, blinking as blinking. Dark
// grey on its own (the colour of inactive menu items) is dim: it stands back
// from normal text instead of out of it.
struct MonochromeLook {
  bool reverse = false;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool operator==(const MonochromeLook&) const = default;
};
MonochromeLook MonochromeLookOf(std::uint8_t attr);

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Are standard input and output a terminal?
  static bool HaveTerminal();

  DisplayKind openDisplay() override;
  void closeDisplay() override;
  Key readKey() override;
  bool keyWaiting() override;
  void delay(int milliseconds) override;
  void errorTone() override;
  void bell() override;
  void present() override;
  bool runShell(std::string_view message) override;
  bool canShowPictures() override;
  void showPicture(const PictureSource* screen) override;

  // How pictures reach the terminal; openDisplay installs the painter of
  // terminal_picture.h unless one was set before. Called from present()
  // while a picture is shown; `full` asks for a complete repaint. The hook
  // returns true when it painted.
  using PicturePainter = std::function<bool(const PictureSource& screen, bool full)>;
  using PictureEraser = std::function<void()>;
  void setPicturePainter(PicturePainter painter, PictureEraser eraser, bool canShow);

  // For the painter (terminal_picture.cpp): what the terminal can show, and
  // one character cell of a picture at (row, column), counted from 1, in PC
  // colours 0-15 through the colour pairs of the text page.
  bool unicode() const { return utf8_; }
  bool colours() const { return color_; }
  void drawPictureCell(int row, int column, wchar_t symbol, int foreground, int background);

 private:
  bool pollInput(bool wait);  // reads one character from the terminal; false when none came
  void loadTerminalKeys();
  void presentPage();
  bool checkSize();
  void drawCell(int row, int column, const Cell& cell);

  bool open_ = false;
  bool utf8_ = false;
  bool color_ = false;
  bool brightColors_ = false;
  bool tooSmall_ = false;
  bool repaintAll_ = true;
  int shownCursor_ = -1;  // curses cursor visibility last set
  Page shown_;
  KeyDecoder decoder_;
  std::deque<Key> pending_;
  const PictureSource* picture_ = nullptr;
  bool pictureShown_ = false;
  PicturePainter painter_;
  PictureEraser eraser_;
  bool picturesPossible_ = false;
};

}  // namespace kelo::platform
