// The file picker on the virtual console, against a directory tree made for
// each test.
#include "screen/file_picker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/virtual_console.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo {
namespace {

namespace fs = std::filesystem;
using platform::ScriptExhausted;

class FilePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    start = platform::CurrentDirectory();
  }

  struct Result {
    bool returned;
    bool cancelled;
    std::string name;
  };

  // Runs the picker on the keys; `returned` is false when it was still
  // waiting for a key when they ran out.
  Result Pick(std::string_view keys, std::string_view extension = "kel", bool returnToStart = false) {
    test::TypeKeys(vc, keys);
    Result r{true, false, ""};
    try {
      r.cancelled = !PickFile(extension, returnToStart, start, r.name);
    } catch (const ScriptExhausted&) {
      r.returned = false;
    }
    return r;
  }

  // Rows 5 on of the listing window as shown: each entry from its name on,
  // without trailing blanks.
  std::vector<std::string> Shown(const platform::Page& page, int rows) const {
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r) {
      std::string line;
      for (int c = 5; c < 22; ++c) line.push_back(static_cast<char>(page.at(6 + r, 4 + c).ch));
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  static std::string Text(const platform::Page& page, int row, int column, int length) {
    std::string text;
    for (int c = 0; c < length; ++c) text.push_back(static_cast<char>(page.at(row, column + c).ch));
    return text;
  }
  static bool Shows(const platform::Page& page, int row, std::string_view text) {
    return Text(page, row, 1, 80).find(text) != std::string::npos;
  }

  // The row of the listing window's bottom frame: the window is V + 6 rows.
  int BottomFrameRow(const platform::Page& page) const {
    for (int row = 2; row <= 25; ++row) {
      if (page.at(row, 3).ch == 0xC0) return row;
    }
    return 0;
  }

  test::TempDir dir;
  platform::VirtualConsole vc;
  std::string start;
};

TEST_F(FilePickerTest, TypedNamesGetTheDefaultExtension) {
  fs::create_directory(dir.path() / "site.v2");
  struct Case {
    const char* keys;
    const char* extension;
    const char* name;
  };
  const Case cases[] = {
      {"DATA.DAT<Enter>", "kel", "DATA.kel"},
      {"RESULT<Enter>", "xyz", "RESULT.xyz"},
      // Only the default extension or a DOS one (at most three characters)
      // after the last dot is replaced; any other is part of the name.
      {"wells.old.bak<Enter>", "kel", "wells.old.kel"},
      {"site.2024.kel<Enter>", "kel", "site.2024.kel"},
      {"site.2024<Enter>", "kel", "site.2024.kel"},
      {"WELLS.KEL<Enter>", "kel", "WELLS.kel"},
      {"wells.<Enter>", "kel", "wells.kel"},
      {"notes.text<Enter>", "dat", "notes.text.dat"},
      {".wells<Enter>", "kel", ".wells.kel"},
      {"../wells<Enter>", "kel", "../wells.kel"},
      {"./wells<Enter>", "kel", "./wells.kel"},
      {"site.v2/wells.txt<Enter>", "dat", "site.v2/wells.dat"},
      {"wells   <Enter>", "kel", "wells.kel"},
      // The name field keeps its own exit byte: Home and End do not end it
      // half-typed.
      {"wel<Home>l<End>s<Enter>", "kel", "wells.kel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Result r = Pick(c.keys, c.extension);
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.name, c.name);
  }
  EXPECT_EQ(platform::CurrentDirectory(), start);

  const Result esc = Pick("half<Esc>");
  EXPECT_TRUE(esc.returned);
  EXPECT_TRUE(esc.cancelled);
  EXPECT_EQ(esc.name, "");
  EXPECT_FALSE(vc.page().cursorVisible);  // the field switched it off as it ended
}

TEST_F(FilePickerTest, ATypedNameFindsAFileInAnotherLetterCase) {
  dir.write("WELLS.KEL", "");
  fs::create_directory(dir.path() / "sub");
  dir.write("sub/Site.Kel", "");
  EXPECT_EQ(Pick("wells<Enter>").name, "WELLS.KEL");
  EXPECT_EQ(Pick("sub/site<Enter>").name, "sub/Site.Kel");
  EXPECT_EQ(Pick("new<Enter>").name, "new.kel");
  dir.write("wells.kel", "");  // the exact name wins
  EXPECT_EQ(Pick("wells<Enter>").name, "wells.kel");
  // A name that names a file as typed is taken as it is; a directory is no file.
  dir.write("site.2024.txt", "");
  EXPECT_EQ(Pick("site.2024.txt<Enter>").name, "site.2024.txt");
  EXPECT_EQ(Pick("sub<Enter>").name, "sub.kel");
}

TEST_F(FilePickerTest, ListsDirectoriesThenFilesOfTheExtensionEachSorted) {
  for (const char* d : {"zeta", "alpha", ".hidden", "Beta", "dir.kel"}) fs::create_directory(dir.path() / d);
  for (const char* f : {"b.kel", "A.KEL", "c.Kel", "notes.txt", "kel", ".secret.kel", "x.kel.bak"}) dir.write(f, "");
  fs::create_symlink(dir.path() / "b.kel", dir.path() / "link.kel");
  dir.write("a-very-long-project-name.kel", "");

  const Result r = Pick("   <Enter>");  // blanks only browse
  ASSERT_FALSE(r.returned);
  const platform::Page& page = vc.exhaustedPage();
  const std::vector<std::string> expected = {
      ".           <dir>",
      "..          <dir>",
      "Beta        <dir>",
      "alpha       <dir>",
      "dir.kel     <dir>",
      "zeta        <dir>",
      "A.KEL",
      "a-very-long-",
      "b.kel",
      "c.Kel",
      "link.kel",
  };
  EXPECT_EQ(Shown(page, 11), expected);
  EXPECT_EQ(BottomFrameRow(page), 11 + 6);
  EXPECT_EQ(Text(page, 2, 4, 23), "   F2: Delete File     ");
  EXPECT_EQ(Text(page, 3, 4, 23), "   F3: Change Drive    ");
  EXPECT_EQ(Text(page, 4, 4, 23), "   Current Drive: /    ");
  EXPECT_EQ(Text(page, 5, 4, 23), std::string(23, '\xB1'));
  EXPECT_EQ(page.at(6, 4).attr, Attr(DirectoryListingHighLightBar));
  EXPECT_EQ(page.at(7, 4).attr, Attr(DirectoryListingHeader));
  EXPECT_FALSE(page.cursorVisible);
}

TEST_F(FilePickerTest, ChoosesAFileByItsWholePath) {
  fs::create_directory(dir.path() / "sub");
  dir.write("sub/a-very-long-project-name.kel", "");
  // Down to "sub", into it, down past "." and ".." to the file.
  Result r = Pick("<Enter><Down><Down><Enter><Down><Down><Enter>");
  ASSERT_TRUE(r.returned);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.name, (dir.path() / "sub" / "a-very-long-project-name.kel").string());
  EXPECT_EQ(platform::CurrentDirectory(), (dir.path() / "sub").string());  // stays where browsed to

  platform::ChangeDirectory(start);
  r = Pick("<Enter><Down><Down><Enter><Down><Down><Enter>", "kel", true);
  EXPECT_EQ(r.name, (dir.path() / "sub" / "a-very-long-project-name.kel").string());
  EXPECT_EQ(platform::CurrentDirectory(), start);

  r = Pick("<Enter><Down><Down><Enter><Esc>", "kel", true);
  EXPECT_TRUE(r.returned);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(platform::CurrentDirectory(), start);
}

TEST_F(FilePickerTest, PagesThroughALongListing) {
  for (int i = 1; i <= 23; ++i) dir.write("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".kel", "");
  // 25 entries with "." and "..": 19 rows.
  Pick("<Enter><End>");
  std::vector<std::string> rows = Shown(vc.exhaustedPage(), 19);
  EXPECT_EQ(rows.front(), "f05.kel");  // entry 7
  EXPECT_EQ(rows.back(), "f23.kel");
  EXPECT_EQ(vc.exhaustedPage().at(24, 4).attr, Attr(DirectoryListingHighLightBar));
  EXPECT_EQ(BottomFrameRow(vc.exhaustedPage()), 25);

  Pick("<Enter><End><Home>");
  rows = Shown(vc.exhaustedPage(), 19);
  EXPECT_EQ(rows.front(), ".           <dir>");
  EXPECT_EQ(rows.back(), "f17.kel");

  // Down past the last row scrolls by one; Up on the first entry stays.
  Pick("<Enter><Up>");
  EXPECT_EQ(Shown(vc.exhaustedPage(), 1).front(), ".           <dir>");
  EXPECT_EQ(vc.exhaustedPage().at(6, 4).attr, Attr(DirectoryListingHighLightBar));
  Pick(
      "<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
      "<Down><Down><Down><Down>");
  rows = Shown(vc.exhaustedPage(), 19);
  EXPECT_EQ(rows.front(), "f01.kel");
  EXPECT_EQ(rows.back(), "f19.kel");
  EXPECT_EQ(vc.exhaustedPage().at(24, 4).attr, Attr(DirectoryListingHighLightBar));

  // PgDn and PgUp move a page.
  Pick("<Enter><PgDn>");
  EXPECT_EQ(Shown(vc.exhaustedPage(), 19).back(), "f23.kel");
  Pick("<Enter><PgDn><PgDn><PgUp><PgUp>");
  EXPECT_EQ(Shown(vc.exhaustedPage(), 19).front(), ".           <dir>");
  EXPECT_EQ(vc.exhaustedPage().at(6, 4).attr, Attr(DirectoryListingHighLightBar));

  vc.resetCounters();
  Pick("<Enter>x");
  EXPECT_EQ(vc.errorTones(), 1);
}

TEST_F(FilePickerTest, PagesThroughThousandsOfEntries) {
  for (int i = 0; i < 5000; ++i) dir.write("w" + std::to_string(10000 + i) + ".kel", "");
  std::string keys = "<Enter><End>";
  for (int i = 0; i < 300; ++i) keys += "<PgUp>";
  keys += "<PgDn>";
  Pick(keys);
  const std::vector<std::string> rows = Shown(vc.exhaustedPage(), 19);
  EXPECT_EQ(rows.front(), "w10017.kel");  // a page below the top
  EXPECT_EQ(vc.exhaustedPage().at(6, 4).attr, Attr(DirectoryListingHighLightBar));
}

TEST_F(FilePickerTest, DeletesFilesButNeverADirectory) {
  fs::create_directory(dir.path() / "empty");
  dir.write("old.kel", "x");
  // "." ".." "empty" "old.kel": delete the file, answer Y.
  Result r = Pick("<Enter><End><F2>y");
  EXPECT_FALSE(r.returned);
  EXPECT_FALSE(fs::exists(dir.path() / "old.kel"));
  EXPECT_EQ(Shown(vc.exhaustedPage(), 3).back(), "empty       <dir>");  // listed anew

  dir.write("keep.kel", "x");
  Pick("<Enter><End><F2>n");
  EXPECT_TRUE(fs::exists(dir.path() / "keep.kel"));

  Pick("<Enter><Down><Down><F2>Y");
  EXPECT_TRUE(Shows(vc.exhaustedPage(), 2, "Unable to Erase"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "empty"));
  Pick("<Enter><Down><Down><F2>Y<Enter>");
  EXPECT_EQ(Shown(vc.exhaustedPage(), 4).back(), "keep.kel");
}

TEST_F(FilePickerTest, ADirectoryThatCannotBeListedEndsTheBrowseInTheStartDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root lists any directory";
  const fs::path locked = dir.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_exec);  // can be entered, not read
  // "." ".." "locked": into it.
  EXPECT_FALSE(Pick("<Enter><Down><Down><Enter>").returned);
  EXPECT_TRUE(Shows(vc.exhaustedPage(), 12, "No Files Present - Press Return"));
  platform::ChangeDirectory(start);
  const Result r = Pick("<Enter><Down><Down><Enter><Enter>");
  EXPECT_TRUE(r.returned);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(platform::CurrentDirectory(), start);  // although the caller stays where browsed to
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(FilePickerTest, ChangesDrive) {
  EXPECT_EQ(platform::DriveOfPath("/mnt/c/work"), 'C');
  EXPECT_EQ(platform::DriveOfPath("/mnt/d"), 'D');
  EXPECT_EQ(platform::DriveOfPath("/mnt/cd/x"), '/');
  EXPECT_EQ(platform::DriveOfPath("/home/c"), '/');
  EXPECT_EQ(platform::DriveOfPath(""), '/');

  // No letter, or a letter without /mnt/X: the listing stays.
  for (const char* keys : {"<Enter><F3><Enter>", "<Enter><F3>q<Enter>"}) {
    SCOPED_TRACE(keys);
    Pick(keys);
    EXPECT_TRUE(Shows(vc.exhaustedPage(), 12, "Drive does not exist"));
    Pick(std::string(keys) + "<Enter><Esc>");
    EXPECT_EQ(platform::CurrentDirectory(), start);
  }

  // "/" is the root drive.
  const Result r = Pick("<Enter><F3>/<Enter><Esc>");
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(platform::CurrentDirectory(), "");
}

TEST_F(FilePickerTest, ShowsNamesByCharacter) {
  dir.write("Müller-Brunnen.kel", "");  // ü is one character, in code page 437 0x81
  Pick("<Enter>");
  const platform::Page& page = vc.exhaustedPage();
  std::string shown;
  for (int c = 0; c < 12; ++c) shown.push_back(static_cast<char>(page.at(8, 9 + c).ch));
  EXPECT_EQ(shown, "M\x81ller-Brunn");
}

}  // namespace
}  // namespace kelo
