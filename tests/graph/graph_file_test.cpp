/*
 * Checks how graph files become records, from the parsing rules up to the state left after the
 * user picks a file. The lower tests feed text straight to ReadGraphRecords, the middle ones go
 * through LoadGraphFile with real files, and the last runs ReadPickedGraphFile on a recording
 * console. They share one rule: a file that was opened but failed to load leaves no records and
 * loaded false, while one that could not be opened leaves the earlier graph as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/graph_data.h"
#include "platform/text_reader.h"
#include "recording_console.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

using Records = std::vector<std::pair<double, double>>;

// Pairs compare with == and are printed by gtest when a case fails.
Records RecordsOf(const GraphData& d) {
  Records out;
  for (const GraphRecord& r : d.records) out.emplace_back(r.time, r.drawdown);
  return out;
}

// Parses from memory, so a case needs no file on disk; the limit can be lowered to reach the out
// of memory path with a few records.
GraphLoadOutcome Read(const std::string& content, GraphData& data, std::size_t limit = kMaxGraphRecords) {
  platform::TextReader file;
  file.openText("test.dat", content);
  return ReadGraphRecords(file, data, limit);
}

TEST(GraphFileReader, ReadingRules) {
  struct Case {
    const char* what;
    std::string content;
    GraphLoadOutcome outcome;
    Records records;  // when loaded
  };
  // A 1 and 63 zeros fill the 64 characters, giving 1e63. The 99 behind them must neither raise
  // the value nor be taken as the drawdown, which is the 1 after the blank.
  const std::string longToken = "1" + std::string(63, '0') + "99";  // only the first 64 characters count
  // A number missing at the end of the file counts as 0, but one missing at a line end is taken
  // from the next line: in "1\n2 9 9\n3 4\n" the 2 completes the first record, and the two 9s are
  // skipped with the rest of that line. A failure also drops the good records before it, as with
  // "1 2\nabc 4\n".
  const Case cases[] = {
      {"as a run writes it", "        0.50000        35.48\r\n        1.00000        37.50\r\n", GraphLoadOutcome::Loaded,
       {{0.5, 35.48}, {1, 37.5}}},
      {"LF line ends, tabs, no end after the last line", "1\t2\n3 4", GraphLoadOutcome::Loaded, {{1, 2}, {3, 4}}},
      {"a trailing empty line gives a record (0, 0)", "1 2\r\n3 4\r\n\r\n", GraphLoadOutcome::Loaded,
       {{1, 2}, {3, 4}, {0, 0}}},
      {"trailing blanks count the same", "1 2\n   ", GraphLoadOutcome::Loaded, {{1, 2}, {0, 0}}},
      {"the end-of-file mark ends the file", "1 2\r\n\x1a" "garbage\r\n", GraphLoadOutcome::Loaded, {{1, 2}}},
      {"a last line with a time only", "1 2\n3", GraphLoadOutcome::Loaded, {{1, 2}, {3, 0}}},
      {"one number on a line takes the next line's first", "1\n2 9 9\n3 4\n", GraphLoadOutcome::Loaded,
       {{1, 2}, {3, 4}}},
      {"numbers after the second are skipped", "1 2 3 4\n5 6 x\n", GraphLoadOutcome::Loaded,
       {{1, 2}, {5, 6}}},
      {"decreasing and repeated times stay in file order", "5 1\n5 2\n1 3", GraphLoadOutcome::Loaded,
       {{5, 1}, {5, 2}, {1, 3}}},
      {"signs and exponents", "-1.5e1 +2.5E0", GraphLoadOutcome::Loaded, {{-15, 2.5}}},
      {"a 64-character cut", longToken + " 1", GraphLoadOutcome::Loaded, {{1e63, 1}}},
      {"a word", "1 2\nabc 4\n", GraphLoadOutcome::ReadError, {}},
      {"a word as the drawdown", "1 x\n", GraphLoadOutcome::ReadError, {}},
      {"a number with a tail", "1 2ft\n", GraphLoadOutcome::ReadError, {}},
      {"empty file", "", GraphLoadOutcome::ZeroDrawdown, {}},
      {"blanks and line ends only", " \r\n\r\n", GraphLoadOutcome::ZeroDrawdown, {}},
      {"all drawdowns negative", "1 -2\n2 -3", GraphLoadOutcome::ZeroDrawdown, {}},
      {"all drawdowns zero", "1 0\n2 0", GraphLoadOutcome::ZeroDrawdown, {}},
  };
  for (const Case& c : cases) {
    GraphData data;
    // Left in place, this record would show up in the comparison below, so both loading and
    // failing have to clear it.
    data.records = {{9, 9}};  // an earlier graph
    data.loaded = true;
    EXPECT_EQ(Read(c.content, data), c.outcome) << c.what;
    EXPECT_EQ(data.loaded, c.outcome == GraphLoadOutcome::Loaded) << c.what;
    EXPECT_EQ(RecordsOf(data), c.records) << c.what;
  }
}

TEST(GraphFileReader, RangesStartAfreshAndBoundAtZeroAndTwoHundredMillion) {
  GraphData data;
  // Leaves maxima of 500 and 100 and a smallest drawdown of 3. Had the next read kept them, its
  // results of 3, 7 and 5 would come out wrong.
  ASSERT_EQ(Read("1 100\n500 3\n", data), GraphLoadOutcome::Loaded);
  ASSERT_EQ(Read("2 5\n3 7\n-1 6\n", data), GraphLoadOutcome::Loaded);
  EXPECT_EQ(data.minTime, -1);
  EXPECT_EQ(data.maxTime, 3);
  EXPECT_EQ(data.minDrawdown, 5);
  EXPECT_EQ(data.maxDrawdown, 7);
  // A maximum never below 0, a minimum never above 2e8.
  ASSERT_EQ(Read("-5 3e8\n-4 4e8\n", data), GraphLoadOutcome::Loaded);
  // Both times lie below 0, so the maximum stays at its starting 0; both drawdowns lie above 2e8,
  // so the minimum stays at its starting 2e8.
  EXPECT_EQ(data.maxTime, 0);
  EXPECT_EQ(data.minTime, -5);
  EXPECT_EQ(data.minDrawdown, 2e8);
  EXPECT_EQ(data.maxDrawdown, 4e8);
  // The extra record of a trailing empty line brings the minima to 0.
  ASSERT_EQ(Read("1 2\n3 4\n\n", data), GraphLoadOutcome::Loaded);
  EXPECT_EQ(data.minTime, 0);
  EXPECT_EQ(data.minDrawdown, 0);
}

TEST(GraphFileReader, TheRecordLimitIsOutOfMemory) {
  GraphData data;
  // Room for one more is made sure of after every record, the last included.
  EXPECT_EQ(Read("1 1\n2 2\n3 3", data, 3), GraphLoadOutcome::OutOfMemory);
  // The records read before the limit was met are not kept as a partial graph.
  EXPECT_TRUE(data.records.empty());
  EXPECT_FALSE(data.loaded);
  // Three records under a limit of 4 still leave the one free place that is asked for after the
  // last.
  EXPECT_EQ(Read("1 1\n2 2\n3 3", data, 4), GraphLoadOutcome::Loaded);
}

TEST(GraphFileReader, LoadGraphFileForTheCommandLine) {
  TempDir dir;
  dir.write("a.dat", "1 2\n2 3\n");
  GraphData data;
  EXPECT_EQ(LoadGraphFile((dir.path() / "a.dat").string(), data), GraphLoadOutcome::Loaded);
  EXPECT_EQ(data.records.size(), 2u);
  EXPECT_EQ(LoadGraphFile((dir.path() / "missing.dat").string(), data), GraphLoadOutcome::CannotOpen);
  EXPECT_TRUE(data.loaded);  // a file that cannot be opened changes nothing
  EXPECT_EQ(GraphLoadMessage(GraphLoadOutcome::CannotOpen), "File does not exist.  <press return>");
  // A file beyond the byte limit is out of memory and drops the earlier
  // graph; the command line is told plainly what is wrong with it.
  std::string reason = "stale";
  // The file holds 8 bytes against a limit of 4. The record limit stays at its usual value, so
  // only the byte limit can refuse it.
  EXPECT_EQ(LoadGraphFile((dir.path() / "a.dat").string(), data, GraphFileLimits{kMaxGraphRecords, 4}, &reason),
            GraphLoadOutcome::OutOfMemory);
  EXPECT_FALSE(data.loaded);
  EXPECT_TRUE(data.records.empty());
  EXPECT_EQ(reason, "Too large to read (more than 4 bytes)");
  EXPECT_EQ(LoadGraphFile((dir.path() / "a.dat").string(), data, {}, &reason), GraphLoadOutcome::Loaded);
  // Success empties the reason, so a caller reusing the string does not see the previous failure.
  EXPECT_EQ(reason, "");
}

TEST(GraphFileReader, AMillionRecordsAsARunWritesThemReadWhole) {
  TempDir dir;
  std::string text;
  text.reserve(30'000'000);
  char line[64];
  for (int i = 1; i <= 1'000'000; ++i) {
    // A line is 15 + 1 + 12 + 2 = 30 bytes, which makes the file the 30,000,000 bytes reserved
    // above.
    std::snprintf(line, sizeof line, "%15.5f %12.2f\r\n", i * 0.01, 10.0 + i % 1000);
    text += line;
  }
  dir.write("big.dat", text);
  GraphData data;
  // Called without limits, so the default ones must admit a file of this size.
  ASSERT_EQ(LoadGraphFile((dir.path() / "big.dat").string(), data), GraphLoadOutcome::Loaded);
  EXPECT_EQ(data.records.size(), 1'000'000u);
  // The last time is 1,000,000 * 0.01 = 10000, and the largest drawdown is 10 + 999 = 1009,
  // reached whenever i % 1000 is 999.
  EXPECT_EQ(data.maxTime, 10000);
  EXPECT_EQ(data.maxDrawdown, 1009);
}

// Action 20 after the picker: the message shown, then loaded, the file name
// and the records, starting each time from a loaded earlier graph.
TEST(GraphFileReader, StateAfterEachOutcome) {
  struct Case {
    const char* what;
    bool cancelled;
    const char* file;  // nullptr: does not exist
    std::string content;
    const char* message;  // nullptr: none
    bool loaded;
    bool newName;      // graphFileName is the picked file's
    // The 2 in the first two cases is the count of the earlier graph, which must survive.
    std::size_t records;
  };
  // The limits used below are four records and 100 bytes. Five records are too many, while three
  // fit with room for one more; f.dat has few records but 204 bytes, so its size alone refuses it.
  // Zero drawdown is the one failure that keeps the picked name.
  const Case cases[] = {
      {"picker cancelled", true, "a.dat", "1 2\n", nullptr, true, false, 2},
      {"file cannot be opened", false, nullptr, "", "File does not exist: missing.dat  <press return>", true, false, 2},
      {"read failure", false, "b.dat", "1 2\nx\n", "Error in reading file!!  File may not be proper format.", false,
       false, 0},
      {"no drawdown above 0", false, "c.dat", "1 0\n", "File will not plot.  Zero DrawDown on this well", false, true,
       0},
      {"out of memory", false, "e.dat", "1 2\n2 3\n3 4\n4 5\n5 6\n",
       "Out of memory! File to Big or not enough memory present", false, false, 0},
      {"a file beyond the byte limit", false, "f.dat", "1 2\n" + std::string(200, ' '),
       "Out of memory! File to Big or not enough memory present", false, false, 0},
      {"success", false, "d.dat", "1 2\n2 3\n3 4\n", nullptr, true, true, 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RecordingConsole vc;
    platform::InstallConsole(vc);
    SetUpDisplay();
    platform::TextReader earlier;
    earlier.openText("old.dat", "5 6\n7 8");
    std::string name = "old.dat";
    GraphData graphData;
    LoadGraphData(graphData, earlier, name, name);
    ASSERT_TRUE(graphData.loaded);

    // A copy of the earlier name, which the call puts into picked when the new file's name is not
    // to be kept.
    const std::string savedName = name;
    // Cancelling leaves the picked name empty. A null file gives a name that was not written to
    // the directory; the others are written there and picked by full path.
    std::string picked = c.cancelled ? "" : c.file ? dir.write(c.file, c.content).string() : "missing.dat";
    // Typed in every case: a message uses it up, and where none is expected it must still be
    // pending afterwards.
    vc.type(" ");  // the key for a message
    ReadPickedGraphFile(graphData, c.cancelled, picked, savedName, {4, 100});  // four records, 100 bytes
    EXPECT_EQ(graphData.loaded, c.loaded) << c.what;
    // Equal names mean that the earlier one was put back, so this must be the opposite of newName.
    EXPECT_EQ(picked == savedName, !c.newName) << c.what << ": " << picked;
    EXPECT_EQ(graphData.records.size(), c.records) << c.what;
    if (c.message) {
      EXPECT_TRUE(vc.showed(c.message)) << c.what;
      EXPECT_EQ(vc.pendingKeys(), 0u) << c.what;
      EXPECT_NE(vc.pages.at(0).find(c.message), std::string::npos) << c.what;
      // Rows 11 to 13: the text on row 12.
      EXPECT_NE(vc.pages[0].substr(11 * 81, 81).find(c.message), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(vc.pendingKeys(), 1u) << c.what;
    }
  }
}

}  // namespace
}  // namespace kelo::test
