// A console with no terminal behind it, for tests: keys are scripted in
// advance, the page, cursor, tones, bells and delays can be read at any time.
// When the script runs out the console throws ScriptExhausted, which ends the
// program under test cleanly.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kelo::platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class VirtualConsole : public Console {
 public:
  explicit VirtualConsole(DisplayKind kind = DisplayKind::Color) : kind_(kind) {}

  // Script: characters of text, one key, or what a terminal sends (escape
  // sequences included), decoded as the terminal console decodes it; a
  // sequence cut short at the end counts as if nothing more came.
  VirtualConsole& type(std::string_view text);
  VirtualConsole& key(Key k);
  VirtualConsole& terminalBytes(std::string_view bytes);
  std::size_t pendingKeys() const { return script_.size(); }

  // What the program did.
  int errorTones() const { return errorTones_; }
  int bells() const { return bells_; }
  const std::vector<int>& delays() const { return delays_; }
  int shellRuns() const { return shellRuns_; }
  const std::string& shellMessage() const { return shellMessage_; }  // the line of the last shell
  int presents() const { return presents_; }
  bool displayOpen() const { return displayOpen_; }
  const PictureSource* picture() const { return picture_; }
  void resetCounters();

  // Convenience readers of the page.
  std::string rowText(int row) const;                       // the 80 characters of a row
  std::string text(int row, int column, int length) const;  // part of a row
  std::uint8_t attrAt(int row, int column) const { return page_.at(row, column).attr; }
  // The page as it stood when the script ran out, before windows that close
  // themselves (ScopedWindow) were closed by the unwinding.
  const Page& exhaustedPage() const { return exhaustedPage_; }

  // Settings a test can change.
  void setCanShowPictures(bool can) { canShowPictures_ = can; }
  // What the user does in the shell (changing directory, say).
  void setInShell(std::function<void()> action) { inShell_ = std::move(action); }

  // Console.
  DisplayKind openDisplay() override;
  void closeDisplay() override { displayOpen_ = false; }
  Key readKey() override;
  bool keyWaiting() override;
  void delay(int milliseconds) override;
  void errorTone() override { ++errorTones_; }
  void bell() override { ++bells_; }
  void present() override { ++presents_; }
  bool runShell(std::string_view message) override;
  bool canShowPictures() override { return canShowPictures_; }
  void showPicture(const PictureSource* screen) override { picture_ = screen; }

 private:
  DisplayKind kind_;
  std::deque<Key> script_;
  int errorTones_ = 0;
  int bells_ = 0;
  int shellRuns_ = 0;
  std::string shellMessage_;
  std::function<void()> inShell_;
  int presents_ = 0;
  std::vector<int> delays_;
  bool displayOpen_ = false;
  bool canShowPictures_ = true;
  const PictureSource* picture_ = nullptr;
  Page exhaustedPage_;
};

}  // namespace kelo::platform
