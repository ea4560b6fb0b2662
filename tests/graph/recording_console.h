// A virtual console that keeps the text of the page at every key read, so a
// test can see what a box showed while it waited for its key.
#pragma once

#include <string>
#include <vector>

#include "platform/virtual_console.h"

namespace kelo::test {

class RecordingConsole : public platform::VirtualConsole {
 public:
  Key readKey() override {
    std::string page;
    for (int row = 1; row <= platform::kScreenRows; ++row) page += rowText(row) + "\n";
    pages.push_back(page);
    pictures.push_back(picture() != nullptr);
    return VirtualConsole::readKey();
  }
  // Did the page hold `text` at any key read?
  bool showed(const std::string& text) const {
    for (const std::string& p : pages)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> pages;
  std::vector<bool> pictures;  // a picture was shown at that key read
};

}  // namespace kelo::test
