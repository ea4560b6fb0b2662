// Saving and loading through the dialogs on the virtual console: the main
// file name after every path, the messages, and the files left on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mounted_dir.h"
#include "platform/system.h"
#include "platform/virtual_console.h"
#include "project/project.h"
#include "project/project_file.h"
#include "screen/screen.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

namespace fs = std::filesystem;
using platform::ScriptExhausted;

class ProjectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    startDirectory = platform::CurrentDirectory();
    ResetWellFieldData(wellField);
    wellField.pumpingWellCount = 1;
    wellField.pumpingWell(1).name = "PW-1";
    wellField.pumpingWell(1).x = 125.5;
    wellField.aquiferType = AquiferType::Confined;
    wellField.aquifer.transmissivity = 5000;
    wellField.mainFileName = "before.kel";
  }

  // Runs the action on the keys; false when it still waited for a key when
  // they ran out (the main file name is then put back as it was). Every key
  // must be used.
  bool Run(void (*action)(WellField&, const std::string&), std::string_view keys) {
    test::TypeKeys(vc, keys);
    const std::string name = wellField.mainFileName;
    try {
      action(wellField, startDirectory);
    } catch (const ScriptExhausted&) {
      wellField.mainFileName = name;
      return false;
    }
    EXPECT_EQ(vc.pendingKeys(), 0u);
    EXPECT_FALSE(vc.page().cursorVisible);
    return true;
  }

  // Whether a row of the page as it stood when the keys ran out shows text.
  bool Showed(int row, std::string_view text) const {
    std::string line;
    for (int c = 1; c <= 80; ++c) line.push_back(static_cast<char>(vc.exhaustedPage().at(row, c).ch));
    return line.find(text) != std::string::npos;
  }

  test::TempDir dir;
  platform::VirtualConsole vc;
  WellField wellField;
  std::string startDirectory;
};

TEST_F(ProjectDialogTest, SaveSetsTheMainFileNameOnEveryPath) {
  ASSERT_TRUE(Run(SaveProject, "<Esc>"));
  EXPECT_EQ(wellField.mainFileName, "before.kel");

  ASSERT_TRUE(Run(SaveProject, "site<Enter>"));
  EXPECT_EQ(wellField.mainFileName, "site.kel");
  const std::string saved = dir.read("site.kel");
  EXPECT_EQ(saved, ProjectFileText(wellField));

  // An existing file: N keeps it, Y replaces it.
  wellField.pumpingWell(1).name = "CHANGED";
  EXPECT_FALSE(Run(SaveProject, "SITE.KEL<Enter>"));
  EXPECT_TRUE(Showed(12, "This File already exists.  Overwrite it (Y/N)?"));
  ASSERT_TRUE(Run(SaveProject, "SITE.KEL<Enter>n"));
  EXPECT_EQ(wellField.mainFileName, "None");
  EXPECT_EQ(dir.read("site.kel"), saved);
  ASSERT_TRUE(Run(SaveProject, "site<Enter>Y"));
  EXPECT_EQ(wellField.mainFileName, "site.kel");
  EXPECT_NE(dir.read("site.kel").find("CHANGED"), std::string::npos);

  // A directory that is not there.
  EXPECT_FALSE(Run(SaveProject, "nowhere/site<Enter>"));
  EXPECT_TRUE(Showed(12, "File not found or invalid path - Press any key"));
  ASSERT_TRUE(Run(SaveProject, "nowhere/site<Enter><Enter>"));
  EXPECT_EQ(wellField.mainFileName, "none");

  // A name taken by a directory: no file there to ask about, and none can
  // be created; the directory stays.
  fs::create_directory(dir.path() / "taken.kel");
  EXPECT_FALSE(Run(SaveProject, "taken<Enter>"));
  EXPECT_TRUE(Showed(12, "File not found or invalid path - Press any key"));
  ASSERT_TRUE(Run(SaveProject, "taken<Enter><Enter>"));
  EXPECT_EQ(wellField.mainFileName, "none");
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.kel"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(ProjectDialogTest, ASaveThatRunsOutOfSpaceSaysSoAndKeepsTheOldFile) {
  test::MountedDir small(dir.path() / "small");
  if (!small.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  ASSERT_TRUE(Run(SaveProject, "small/site<Enter>"));
  const std::string old = dir.read("small/site.kel");
  wellField.observationPointCount = 0;
  for (int i = 1; i <= kMaxObservationPoints; ++i) {
    wellField.observationPoint(++wellField.observationPointCount) = {static_cast<double>(i), 0, "POINT"};
  }
  EXPECT_FALSE(Run(SaveProject, "small/site<Enter>y"));
  EXPECT_TRUE(Showed(12, "ERROR! small/site.kel not saved: No space left on device. <press return>"));
  ASSERT_TRUE(Run(SaveProject, "small/site<Enter>y<Enter>"));
  EXPECT_EQ(wellField.mainFileName, "none");
  EXPECT_EQ(dir.read("small/site.kel"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "small"), fs::directory_iterator()), 1);
}

TEST_F(ProjectDialogTest, LoadReplacesTheWellFieldOnlyFromAGoodFile) {
  const std::string before = ProjectFileText(wellField);
  const auto expectUnchanged = [&] {
    EXPECT_EQ(ProjectFileText(wellField), before);
    EXPECT_EQ(wellField.mainFileName, "before.kel");
  };
  ASSERT_TRUE(Run(LoadProject, "<Esc>"));
  expectUnchanged();

  EXPECT_FALSE(Run(LoadProject, "missing<Enter>"));
  EXPECT_TRUE(Showed(12, " File does not exist: missing.kel  <press return> "));
  ASSERT_TRUE(Run(LoadProject, "missing<Enter><Enter>"));
  expectUnchanged();

  dir.write("other.kel", "Kelo well program \r\n  0\r\n");
  EXPECT_FALSE(Run(LoadProject, "other<Enter>"));
  EXPECT_TRUE(Showed(12, "ERROR! File is not a Kelo program data file. <press return>"));
  EXPECT_TRUE(Showed(24, "Loading File"));
  ASSERT_TRUE(Run(LoadProject, "other<Enter><Enter>"));
  expectUnchanged();

  dir.write("short.kel", "Kelo well program\r\n  2\r\nA\r\n 1 2 3 4\r\n");
  EXPECT_FALSE(Run(LoadProject, "short<Enter>"));
  EXPECT_TRUE(Showed(12, "ERROR! short.kel line 5: "));
  ASSERT_TRUE(Run(LoadProject, "short<Enter><Enter>"));
  expectUnchanged();

  dir.write("big.kel", "Kelo well program\r\n" + std::string(kMaxProjectFileBytes, ' '));
  EXPECT_FALSE(Run(LoadProject, "big<Enter>"));
  EXPECT_TRUE(Showed(12, "ERROR! big.kel not loaded: Too large to read (more than 8 MB). <press return>"));
  ASSERT_TRUE(Run(LoadProject, "big<Enter><Enter>"));
  expectUnchanged();
  // Refusals longer than the box's row are shown whole on more rows.
  fs::create_directories(dir.path() / "projects" / "north-field");
  dir.write("projects/north-field/too-many.kel", "Kelo well program\r\n  1\r\nPW\r\n 1 2 3 4\r\nRandom\r\n  2001\r\n");
  dir.write("projects/north-field/typo.kel", "Kelo well program\r\n  1\r\nPW\r\n 1 2 5x0.000 4\r\n");
  const struct {
    const char* keys;
    const char* ending;
  } refusals[] = {
      {"projects/north-field/too-many<Enter>", "must be 0 to 2000, not 2001. <press return>"},
      {"projects/north-field/typo<Enter>", "\"5x0.000\" is not a number. <press return>"},
  };
  for (const auto& r : refusals) {
    EXPECT_FALSE(Run(LoadProject, r.keys));
    // The two rows inside the frame, joined again where the text was broken.
    std::string shown;
    for (int row = 12; row <= 13; ++row) {
      std::string line;
      for (int c = 2; c <= 79; ++c) line.push_back(static_cast<char>(vc.exhaustedPage().at(row, c).ch));
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      shown += (row == 12 ? "" : " ") + line;
    }
    EXPECT_EQ(vc.exhaustedPage().at(14, 1).ch, 0xD3) << shown;  // the box grown by a row
    EXPECT_EQ(shown.rfind("ERROR! ", 0), 0u) << shown;
    EXPECT_NE(shown.find(r.ending), std::string::npos) << shown;
    ASSERT_TRUE(Run(LoadProject, std::string(r.keys) + "<Enter>"));
    expectUnchanged();
  }

  dir.write("good.kel",
            "Kelo well program\r\n  1\r\nNEW\r\n 1 2 3 4\r\nRandom\r\n  0\r\n 2\r\n 5\r\nUnconfined\r\n 10\r\n 0.2\r\n "
            "50\r\n");
  ASSERT_TRUE(Run(LoadProject, "GOOD<Enter>"));
  EXPECT_EQ(wellField.mainFileName, "good.kel");
  EXPECT_EQ(wellField.pumpingWell(1).name, "NEW");
  EXPECT_EQ(wellField.aquiferType, AquiferType::Unconfined);
  EXPECT_EQ(wellField.aquifer.thickness, 50);
}

}  // namespace
}  // namespace kelo
