// A fixture for the editors run on their own: the forms are the pick lists of
// the shipped menu file, the well field starts afresh, and a script that runs
// out leaves the page as it stood for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "editors/editors.h"
#include "menu/menu.h"
#include "menu/menu_file.h"
#include "platform/virtual_console.h"
#include "screen/field.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo::test {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    ResetWellFieldData(wellField);
    fieldExit = 0;
    searchPattern.clear();
    menu_ = LoadMenuFile(std::string(KELO_DATA_SOURCE_DIR) + "/kelo.MNI");
    ASSERT_TRUE(menu_);
  }

  // The pick list of the menu item with this action code.
  PickList& Form(ActionCode code) {
    PickList* found = Find(*menu_, code);
    if (!found) throw std::runtime_error("no pick list for the code");
    return *found;
  }

  // Runs `editor` on the keys. True when it returned by itself (Esc), false
  // when the keys ran out while it waited for another.
  template <typename Editor>
  bool Run(Editor editor, ActionCode code, std::string_view keys) {
    TypeKeys(vc, keys);
    try {
      editor(Form(code), editing);
      exhausted_ = false;
    } catch (const platform::ScriptExhausted&) {
      exhausted_ = true;
    }
    return !exhausted_;
  }

  // The page as the editor left it: when the keys ran out, as it stood then.
  const platform::Page& Shown() const { return exhausted_ ? vc.exhaustedPage() : vc.page(); }
  std::string Text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length && c <= 80; ++c) out += static_cast<char>(Shown().at(row, c).ch);
    return out;
  }
  std::uint8_t AttrAt(int row, int column) const { return Shown().at(row, column).attr; }
  bool Contains(int row, std::string_view text) const { return Text(row, 1, 80).find(text) != std::string::npos; }

  platform::VirtualConsole vc;
  // What the editors work on.
  WellField wellField;
  std::string searchPattern;
  std::uint8_t fieldExit = 0;
  std::string startDirectory;
  EditorContext editing{wellField, searchPattern, fieldExit, startDirectory};

 private:
  static PickList* Find(Menu& menu, ActionCode code) {
    for (MenuItem& item : menu.items) {
      if (item.code == code && item.pickList) return item.pickList.get();
      if (item.submenu) {
        if (PickList* p = Find(*item.submenu, code)) return p;
      }
    }
    return nullptr;
  }

  std::unique_ptr<Menu> menu_;
  bool exhausted_ = false;
};

}  // namespace kelo::test
