// The colour configuration file and the two colour utilities, on the virtual
// console in a temporary start directory.
#include "screen/color_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_colors.h"
#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"
#include "platform/keys.h"
#include "platform/virtual_console.h"
#include "screen/windows.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::DisplayKind;
using platform::ScriptExhausted;
using platform::VirtualConsole;

// Thirty-six values, one a line: the first 18 are the scheme of a colour display, the last 18 that
// of a monochrome one. Value index 13 is therefore 248 and index 35 the final 7, the two spots the
// tests probe.
const std::string kDefaultFile =
    "14\r\n56\r\n48\r\n12\r\n10\r\n71\r\n72\r\n12\r\n48\r\n15\r\n110\r\n14\r\n15\r\n248\r\n1\r\n4\r\n249\r\n249\r\n"
    "7\r\n112\r\n112\r\n7\r\n10\r\n15\r\n10\r\n112\r\n7\r\n10\r\n141\r\n15\r\n0\r\n7\r\n7\r\n7\r\n7\r\n7\r\n";

// Splits at CR LF. A closing CR LF adds no empty element, so "14\r\n56\r\n" gives two strings, and
// a last line without its line end is still kept.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    out.push_back(file.substr(start, end - start));
    // After an unterminated last line this goes two past the size, which also ends the loop.
    start = end + 2;
  }
  return out;
}

// Tests queue keys on the virtual console, run a utility until it exits or the keys run out, then
// compare the screen, the schemes and kelo.sys. A test may call UseDisplay again to change the
// display kind; the directory, and any file in it, carries over, while keys queued earlier are
// lost with the old console.
class ColorConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.forgetRegistrations();
    ASSERT_GE(library.registerDriver(graphics::BuiltInEgaVgaDriver()), 0);
    UseDisplay(DisplayKind::Color);
  }
  // Runs while the console still exists; the members are destroyed only after it.
  void TearDown() override { library.close(); }

  void UseDisplay(DisplayKind kind) {
    // The assignment destroys the previous console, so the new one has to be installed straight
    // after it, before SetUpDisplay uses the display.
    vc = std::make_unique<VirtualConsole>(kind);
    platform::InstallConsole(*vc);
    SetUpDisplay();
    colorConfigPath = (dir.path() / "kelo.sys").string();
  }

  // The scheme both in use and edited, as outside the utilities.
  void UseScheme(const ColorScheme& scheme) { SchemeInUse() = editedScheme = scheme; }

  // The text utility in the full-screen window the frame opens for it (its
  // inside is screen columns 2 to 79, rows 2 to 24). False when the keys ran
  // out first.
  bool RunColorUtility() {
    // Holds what CloseWindow needs to take the frame away again; it is used only when the utility
    // returns by itself.
    SavedWindow saved;
    OpenWindow(FrameStyle::SingleFrame, SchemeInUse()[WindowFrame], 0, "", 1, 1, 80, 25, saved);
    try {
      ColorUtility(config);
    } catch (const ScriptExhausted&) {
      // The window is deliberately left open here, so the test can still read the screen as it was
      // when the utility asked for a key that was not there.
      return false;
    }
    CloseWindow(saved);
    return true;
  }

  bool RunGraphColorUtility() {
    try {
      // False means that the graphics screen could be shown; the true result has its own test,
      // with pictures switched off.
      EXPECT_FALSE(GraphColorUtility(config, library));
    } catch (const ScriptExhausted&) {
      return false;
    }
    return true;
  }

  // The colour of band `band` (0 to 4): the top side of its rectangle.
  int BandColour(int band) { return library.screen().pixel(320, band * (479 / 5)); }

  test::TempDir dir;
  std::unique_ptr<VirtualConsole> vc;
  // The configuration, under the names the program gave its parts.
  ColorConfig config;
  graphics::GraphicsLibrary library;
  // These three are references into config, not copies: setting colorConfigPath redirects the next
  // load or save. They must stay declared after config, since members are initialised in order of
  // declaration.
  std::string& colorConfigPath = config.path;
  std::array<std::uint8_t, kColorFileValues>& fileValues = config.fileValues;
  ColorScheme& editedScheme = config.editedScheme;
};

TEST_F(ColorConfigTest, FirstStartWritesTheDefaultsOnEitherDisplay) {
  for (DisplayKind kind : {DisplayKind::Color, DisplayKind::Monochrome}) {
    // Without this the second pass would read the file the first one wrote instead of creating it.
    std::filesystem::remove(dir.path() / "kelo.sys");
    UseDisplay(kind);
    LoadColorConfiguration(config);
    // Both halves are written whatever the display; the display decides only which half becomes
    // the scheme.
    EXPECT_EQ(dir.read("kelo.sys"), kDefaultFile);
    const ColorScheme& defaults = kind == DisplayKind::Color ? ColorSet : MonoSet;
    EXPECT_EQ(SchemeInUse(), defaults);
    EXPECT_EQ(editedScheme, defaults);
    // One value from each half, checked on both displays: the whole array is filled, not just the
    // half in use.
    EXPECT_EQ(fileValues[13], 248);
    EXPECT_EQ(fileValues[35], 7);
    EXPECT_EQ(vc->rowText(12), std::string(80, ' '));  // nothing is shown
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left over
}

TEST_F(ColorConfigTest, ReadsOneNumberALineAndLowEightBits) {
  std::string all;
  for (int v = 101; v <= 136; ++v) all += std::to_string(v) + "\r\n";
  struct Case {
    DisplayKind kind;
    std::string file;
    std::vector<int> expected;  // first entries of the scheme; the rest read 0
  } cases[] = {
      {DisplayKind::Color, "1\r\n2\r\n", {1, 2}},                  // short file: missing values are 0
      {DisplayKind::Color, "300\n-1 99\n\n  7", {44, 255, 7}},     // rest of a line skipped, blank lines too
      {DisplayKind::Monochrome, "1\r\n2\r\n", {}},                 // a monochrome display reads lines 19 to 36
      {DisplayKind::Monochrome, all, {119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134,
                                      135, 136}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UseDisplay(c.kind);
    dir.write("kelo.sys", c.file);
    LoadColorConfiguration(config);
    ColorScheme expected{};
    for (std::size_t i = 0; i < c.expected.size(); ++i) expected.entry[i] = static_cast<std::uint8_t>(c.expected[i]);
    EXPECT_EQ(SchemeInUse(), expected);
    EXPECT_EQ(editedScheme, expected);
    EXPECT_EQ(dir.read("kelo.sys"), c.file);  // read, not rewritten
  }
}

TEST_F(ColorConfigTest, ReadingWithoutTheScreenTakesTheSameValuesAndWritesNothing) {
  std::string all;
  for (int v = 101; v <= 136; ++v) all += std::to_string(v) + "\r\n";
  dir.write("kelo.sys", all);
  const std::string path = (dir.path() / "kelo.sys").string();
  // ReadColorScheme is told which half to take, whereas loading goes by the display; pairing the
  // two lets the loaded scheme serve as the expected value.
  for (auto [kind, display] : {std::pair{ColorSetKind::Color, DisplayKind::Color},
                               std::pair{ColorSetKind::Mono, DisplayKind::Monochrome}}) {
    UseDisplay(display);
    LoadColorConfiguration(config);
    EXPECT_EQ(ReadColorScheme(path, kind), SchemeInUse());
  }
  dir.write("bad.sys", "14\r\nyellow\r\n");
  // Loading would overwrite such a file with the defaults; this reader reports it by an empty
  // result and leaves the file as it was.
  EXPECT_EQ(ReadColorScheme((dir.path() / "bad.sys").string(), ColorSetKind::Color), std::nullopt);
  EXPECT_EQ(ReadColorScheme((dir.path() / "none.sys").string(), ColorSetKind::Color), std::nullopt);
  EXPECT_EQ(dir.read("bad.sys"), "14\r\nyellow\r\n");
  // A missing file is not created either, unlike on loading.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.sys"));
}

TEST_F(ColorConfigTest, SomethingNotANumberIsReplacedByTheDefaults) {
  // Letters directly behind the digits spoil a number, although a blank and further text, as in
  // "-1 99" above, do not. One bad line discards the good ones before it too.
  for (const char* file : {"14\r\n56\r\nyellow\r\n", "12abc\r\n"}) {
    dir.write("kelo.sys", file);
    // Starts from the other scheme, so that finding ColorSet afterwards proves the load put it
    // there.
    UseScheme(MonoSet);
    LoadColorConfiguration(config);
    EXPECT_EQ(dir.read("kelo.sys"), kDefaultFile);
    EXPECT_EQ(SchemeInUse(), ColorSet);
  }
}

// A kelo.sys that is there but cannot be read as a colour file is kept as it
// is: the run goes on with the defaults and says once that they cannot be
// saved. (A file without read permission is one, but root reads it anyway.)
TEST_F(ColorConfigTest, AFileThatCannotBeReadIsLeftAlone) {
  namespace fs = std::filesystem;
  const fs::path path = dir.path() / "kelo.sys";
  // 5 * 2^20 = 5242880 digits without a line end.
  const std::string large(std::size_t{5} << 20, '7');
  struct Case {
    const char* what;
    std::function<void()> make;
    // The pipe is checked by its type alone: opening it to read would normally wait for a writer.
    // For the same reason that case also shows that loading does not hang on it.
    std::function<bool()> unchanged;
  } cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, [&] { return fs::is_fifo(path); }},
      {"far too large", [&] { dir.write("kelo.sys", large); }, [&] { return dir.read("kelo.sys") == large; }},
      {"unreadable",
       [&] {
         dir.write("kelo.sys", "1\r\n2\r\n");
         fs::permissions(path, fs::perms::none);
       },
       [&] {
         // The permissions have to come back before the test itself can read the contents.
         fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         return dir.read("kelo.sys") == "1\r\n2\r\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "unreadable" && geteuid() == 0) continue;
    // Clears the previous case's entry, since mkfifo fails on a name that exists.
    fs::remove(path);
    c.make();
    UseDisplay(DisplayKind::Color);
    UseScheme(MonoSet);
    // Must follow UseDisplay, which replaces the console and with it any queued keys.
    vc->key(Key::Enter);  // for the notice
    LoadColorConfiguration(config);
    EXPECT_EQ(vc->pendingKeys(), 0u) << "the notice took its key";
    EXPECT_TRUE(c.unchanged());
    EXPECT_EQ(SchemeInUse(), ColorSet);
    EXPECT_EQ(fileValues[13], 248);
    EXPECT_EQ(fileValues[35], 7);
    // Still a single entry, so no temporary file or backup copy was put beside the original.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
  }
}

// Through a symbolic link the defaults and the changes go to the file it
// points to; the link stays a link.
TEST_F(ColorConfigTest, WritesThroughASymbolicLink) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.path() / "settings");
  // The target is relative and so is resolved from the directory of the link, not from the current
  // one.
  fs::create_symlink("settings/colours", dir.path() / "kelo.sys");  // dangling until written
  LoadColorConfiguration(config);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "kelo.sys"));
  EXPECT_EQ(dir.read("settings/colours"), kDefaultFile);

  // Only the edited scheme is changed; SaveColorChanges carries it to the file, where TextColor is
  // the first line of the colour half.
  editedScheme[TextColor] = 15;
  SaveColorChanges(config);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "kelo.sys"));
  EXPECT_EQ(Lines(dir.read("settings/colours"))[0], "15");
  // Counts in the directory of the target, where a leftover from replacing the file would lie.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "settings"), {}), 1);
}

TEST_F(ColorConfigTest, ColorUtilityScreen) {
  ColorScheme scheme = ColorSet;
  scheme[MenuColor] = 0x11;  // the same colour on both sides: its own label is invisible
  UseScheme(scheme);
  // Switched on beforehand, so that finding it off shows that the utility hid it.
  vc->page().cursorVisible = true;
  // With no keys queued, the utility draws its screen and stops at its first wait.
  EXPECT_FALSE(RunColorUtility());
  EXPECT_FALSE(vc->page().cursorVisible);
  // Window column c, row r is screen column c + 1, row r + 1.
  struct Text {
    int column, row;
    std::string text;
  } fixed[] = {{20, 1, "Color Installation Utilility"}, {50, 2, "\x18"}, {53, 2, "Select Area Up"},
               {50, 3, "\x19"}, {53, 3, "Select Area Down"}, {50, 4, "\x1A"}, {53, 4, "Select Color Down"},
               {50, 5, "\x1B"}, {53, 5, "Select Color Up"}, {50, 6, "W  Write to Disk and Exit"},
               {50, 7, "Q  Quit with no changes"}, {27, 20, "Color Number"}, {40, 20, " 14"}};
  // Inside the frame's window, which stays around it.
  EXPECT_TRUE(test::ScreenRowsAre(vc->page(), 1, R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│                   Color Installation Utilility                               │
│        ►        Text Color             ◄        ↑  Select Area Up            │
│                Window Frame                     ↓  Select Area Down          │
│                Menu Bar Color                   →  Select Color Down         │
│                  Menu Color                     ←  Select Color Up           │
│            Menu Highlight Character             W  Write to Disk and Exit    │
│            Directory Listing Header             Q  Quit with no changes      │
│          Directory Listing BackGround                                        │
│         Directory Listing HighLight Bar                                      │
│              System Status Box                                               │
│              System Status Text                                              │
│             Frame on Error Boxes                                             │
│         Background for Error Messages                                        │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                          Color Number  14                                    │
)"));
  // 14 is the TextColor of the scheme, which the title, the help lines and the number share.
  for (const Text& t : fixed) EXPECT_EQ(vc->attrAt(t.row + 1, t.column + 1), 14) << t.text;
  // The twelve labels each appear in the colour they stand for, entry 0 on screen row 3.
  for (int entry = 0; entry < 12; ++entry)
    EXPECT_EQ(vc->attrAt(entry + 3, 11), scheme.entry[static_cast<std::size_t>(entry)]) << entry;
  EXPECT_EQ(vc->attrAt(3, 10), 10);
  // Bits 4 to 6 of the attribute are the background colour.
  EXPECT_EQ(vc->attrAt(2, 2) & 0x70, 0);  // cleared on black

  // Down moves the markers and the value; the old place is blanked.
  vc->key(Key::Down);
  // Runs in a second window opened over the one left behind; the selection starts at the first row
  // again, so one Down reaches entry 1, whose value is 56.
  EXPECT_FALSE(RunColorUtility());
  EXPECT_EQ(vc->text(3, 10, 1), " ");
  EXPECT_EQ(vc->text(4, 10, 1), "\x10");
  EXPECT_EQ(vc->text(21, 41, 3), " 56");
}

TEST_F(ColorConfigTest, ColorUtilityKeysWrap) {
  // In this utility Left adds one and Right takes one away, modulo 256; the graph utility does the
  // opposite. Twelve Downs pass all twelve rows and return to the first, where two Lefts turn 14
  // into 16.
  struct Case {
    const char* name;
    int entry;
    int start;
    std::vector<Key> keys;
    int expected;
  } cases[] = {
      {"Right on 0 gives 255", 0, 0, {Key::Right}, 255},
      {"Left on 255 gives 0", 0, 255, {Key::Left}, 0},
      {"Up from the first row goes to the last", 11, 14, {Key::Up, Key::Left}, 15},
      {"Down from the last row goes to the first", 0, 14,
       {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,
        Key::Down, Key::Left, Key::Left},
       16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorScheme start = ColorSet;
    start.entry[static_cast<std::size_t>(c.entry)] = static_cast<std::uint8_t>(c.start);
    UseScheme(start);
    for (Key key : c.keys) vc->key(key);
    vc->type("w");
    EXPECT_TRUE(RunColorUtility());
    ColorScheme expected = start;
    // The rest of the expected scheme is the starting one, so a key that touched a neighbouring
    // entry would show up.
    expected.entry[static_cast<std::size_t>(c.entry)] = static_cast<std::uint8_t>(c.expected);
    EXPECT_EQ(SchemeInUse(), expected);
    EXPECT_EQ(editedScheme, expected);
    EXPECT_TRUE(vc->page().cursorVisible);
    EXPECT_EQ(vc->text(3, 11, 10), std::string(10, ' '));  // cleared at the end
  }
}

TEST_F(ColorConfigTest, WriteChangesOnlyTheHalfOfTheDisplay) {
  for (DisplayKind kind : {DisplayKind::Color, DisplayKind::Monochrome}) {
    UseDisplay(kind);
    std::filesystem::remove(dir.path() / "kelo.sys");
    LoadColorConfiguration(config);
    // Left adds one to the first entry: 14 becomes 15 on a colour display, 7 becomes 8 on a
    // monochrome one.
    vc->key(Key::Left).key(CharKey('W'));
    EXPECT_TRUE(RunColorUtility());
    const std::vector<std::string> lines = Lines(dir.read("kelo.sys"));
    std::vector<std::string> expected = Lines(kDefaultFile);
    // Index 18 is the first line of the monochrome half.
    const std::size_t changed = kind == DisplayKind::Color ? 0 : 18;
    expected[changed] = kind == DisplayKind::Color ? "15" : "8";
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(fileValues[changed], kind == DisplayKind::Color ? 15 : 8);
    EXPECT_EQ(SchemeInUse()[TextColor], kind == DisplayKind::Color ? 15 : 8);
  }
}

TEST_F(ColorConfigTest, QuitInEitherUtilityChangesNothing) {
  LoadColorConfiguration(config);
  // Alters two entries before quitting, so there is something to throw away; the graph utility
  // below likewise gets its text colour, background and border changed.
  vc->key(Key::Left).key(Key::Down).key(Key::Right).key(CharKey('q'));
  EXPECT_TRUE(RunColorUtility());
  vc->key(Key::Right).key(Key::Home).key(Key::Down).key(Key::Left).key(CharKey('Q'));
  EXPECT_TRUE(RunGraphColorUtility());
  EXPECT_EQ(SchemeInUse(), ColorSet);
  EXPECT_EQ(editedScheme, ColorSet);
  EXPECT_EQ(dir.read("kelo.sys"), kDefaultFile);
  // The utility shows the old colours the next time.
  EXPECT_FALSE(RunColorUtility());
  // Had quitting left the edits in editedScheme, this would read 15.
  EXPECT_EQ(vc->text(21, 41, 3), " 14");
}

TEST_F(ColorConfigTest, AFailedWriteKeepsTheColoursForThisRun) {
  LoadColorConfiguration(config);
  // The directory "gone" does not exist, so the write must fail; the good file stays under the old
  // path for the comparison below.
  colorConfigPath = (dir.path() / "gone" / "kelo.sys").string();
  vc->key(Key::Left).key(CharKey('W'));
  EXPECT_FALSE(RunColorUtility());  // waiting for the key after the message
  EXPECT_EQ(vc->text(2, 2, 34), "No changes were saved  **IOERROR**");
  EXPECT_EQ(SchemeInUse()[TextColor], 15);
  // The scheme in use takes the new colour, but the values mirroring the file keep the old one,
  // because nothing reached the disk.
  EXPECT_EQ(fileValues[0], 14);
  EXPECT_EQ(dir.read("kelo.sys"), kDefaultFile);
}

TEST_F(ColorConfigTest, GraphColorScreenBands) {
  LoadColorConfiguration(config);
  EXPECT_FALSE(RunGraphColorUtility());
  ASSERT_EQ(vc->picture(), &library.screen());
  const graphics::GraphicsScreen& g = library.screen();
  EXPECT_EQ(g.background(), 15);
  // The screen has 16 colours, so a stored number is drawn modulo 16: 248 gives 8 and 249 gives 9.
  const int expected[5] = {248 % 16, 1, 4, 249 % 16, 249 % 16};
  for (int band = 0; band < 5; ++band) EXPECT_EQ(BandColour(band), expected[band]) << band;
  // The "*" of the selected band, in the background colour number plus 2.
  int star = 0;
  // Looks for colour (15 + 2) % 16 = 1 in a 32 by 32 square near the right edge. The border band
  // is drawn in 1 as well, but its top side lies at row 95, below the square.
  for (int y = 25; y < 25 + 32; ++y)
    for (int x = g.maxX() - 60; x < g.maxX() - 28; ++x) star += g.pixel(x, y) == (15 + 2) % 16;
  EXPECT_GT(star, 0);
}

TEST_F(ColorConfigTest, GraphColorKeysWrapAtTheLargestColour) {
  // Right adds one and Left takes one away. From 15 upwards Right gives 0, so 248 goes to 0 and
  // not to 249, while Left simply steps down to 247. Up then Right takes PlotColor from 249 to 0;
  // Down and two Rights take the border from 1 to 3.
  struct Case {
    const char* name;
    int start;  // of the graph "Text Color"
    std::vector<Key> keys;
    ColorEntry entry;
    int expected;
  } cases[] = {
      {"Right on 15 gives 0", 15, {Key::Right}, GraphTextColor, 0},
      {"Left on 0 gives 15", 0, {Key::Left}, GraphTextColor, 15},
      {"Left on 248 gives 247", 248, {Key::Left}, GraphTextColor, 247},
      {"Right on 248 gives 0", 248, {Key::Right}, GraphTextColor, 0},
      {"Up from the first band goes to the fifth", 248, {Key::Up, Key::Right}, PlotColor, 0},
      {"Down five times comes back", 248, {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Left},
       GraphTextColor, 247},
      {"Down selects the border", 248, {Key::Down, Key::Right, Key::Right}, BorderColor, 3},
      {"Home steps the background", 248, {Key::Home}, GraphBackground, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorScheme start = ColorSet;
    start[GraphTextColor] = static_cast<std::uint8_t>(c.start);
    UseScheme(start);
    for (Key key : c.keys) vc->key(key);
    vc->key(CharKey('w'));
    EXPECT_TRUE(RunGraphColorUtility());
    ColorScheme expected = start;
    expected[c.entry] = static_cast<std::uint8_t>(c.expected);
    EXPECT_EQ(SchemeInUse(), expected);
    // On a colour display an entry's number is also its index in the file values.
    EXPECT_EQ(fileValues[static_cast<std::size_t>(c.entry)], c.expected);
    // The utility takes its picture off the console on leaving, yet the library's screen keeps its
    // pixels for the checks below.
    EXPECT_EQ(vc->picture(), nullptr);  // closed
    // The last drawing shows the new colour (the pixels stay readable).
    if (c.entry == GraphBackground)
      EXPECT_EQ(library.screen().background(), c.expected);
    else
      EXPECT_EQ(BandColour(c.entry - GraphTextColor), c.expected % 16);
  }
}

TEST_F(ColorConfigTest, GraphColorScreenWithoutPictures) {
  LoadColorConfiguration(config);
  vc->setCanShowPictures(false);
  // Queued only to prove that it is not taken: the utility gives up before waiting for a key.
  vc->key(CharKey('W'));
  // True reports that the graphics screen could not be shown; the schemes are then left as they
  // were.
  EXPECT_TRUE(GraphColorUtility(config, library));
  EXPECT_EQ(vc->pendingKeys(), 1u);  // no key read
  EXPECT_EQ(vc->picture(), nullptr);
  EXPECT_EQ(SchemeInUse(), ColorSet);
}

}  // namespace
}  // namespace kelo
