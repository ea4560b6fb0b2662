/*
 * Stands in for a real console: scripted keys go into one queue, and what the program does is
 * recorded for reading afterwards. The scripting calls append to the queue and return the object
 * so that they chain. readKey() takes from its front, keyWaiting() only looks, and these two and
 * delay() each count a screen update first.
 */
#include "platform/virtual_console.h"

#include "platform/key_decoder.h"

namespace kelo::platform {

VirtualConsole& VirtualConsole::type(std::string_view text) {
  for (char c : text) script_.push_back(CharKey(c));
  return *this;
}

VirtualConsole& VirtualConsole::key(Key k) {
  script_.push_back(k);
  return *this;
}

VirtualConsole& VirtualConsole::terminalBytes(std::string_view bytes) {
  KeyDecoder decoder;
  for (char c : bytes) decoder.feed(static_cast<unsigned char>(c), script_);
  decoder.flush(script_);
  return *this;
}

void VirtualConsole::resetCounters() {
  errorTones_ = bells_ = shellRuns_ = presents_ = 0;
  delays_.clear();
}

std::string VirtualConsole::rowText(int row) const { return text(row, 1, kScreenColumns); }

std::string VirtualConsole::text(int row, int column, int length) const {
  std::string out;
  // Columns count from 1, and the text stops at the row's end: column 79 with length 5 gives 2
  // characters.
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) out += static_cast<char>(page_.at(row, c).ch);
  return out;
}

DisplayKind VirtualConsole::openDisplay() {
  displayOpen_ = true;
  return kind_;
}

Key VirtualConsole::readKey() {
  present();
  if (script_.empty()) {
    exhaustedPage_ = page_;
    throw ScriptExhausted();
  }
  Key k = script_.front();
  script_.pop_front();
  return k;
}

bool VirtualConsole::keyWaiting() {
  present();
  return !script_.empty();
}

void VirtualConsole::delay(int milliseconds) {
  present();
  delays_.push_back(milliseconds);
}

bool VirtualConsole::runShell(std::string_view message) {
  ++shellRuns_;
  shellMessage_ = message;
  if (inShell_) inShell_();
  return true;
}

}  // namespace kelo::platform
