// The console on a real terminal, through ncursesw. This file pair is the
// only place that talks to the terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace kelo::platform {

class TerminalPicture;  // platform/terminal_picture.h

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

 private:
  bool pollInput(bool wait);  // reads one character from the terminal; false when none came
  void loadTerminalKeys();
  void presentPage();
  bool checkSize();
  void drawCell(int row, int column, const Cell& cell);
  // One character cell of a picture at (row, column), counted from 1, in PC
  // colours 0-15.
  void drawPictureCell(int row, int column, wchar_t symbol, int foreground, int background);

  bool open_ = false;
  bool utf8_ = false;
  bool color_ = false;
  bool brightColors_ = false;
  bool brightBackgrounds_ = false;  // pairs for the light backgrounds of pictures too
  bool tooSmall_ = false;
  bool repaintAll_ = true;
  int shownCursor_ = -1;  // curses cursor visibility last set
  Page shown_;
  KeyDecoder decoder_;
  std::deque<Key> pending_;
  const PictureSource* picture_ = nullptr;
  bool pictureShown_ = false;
  std::unique_ptr<TerminalPicture> painter_;  // how pictures reach the terminal
  bool picturesPossible_ = false;
};

}  // namespace kelo::platform
