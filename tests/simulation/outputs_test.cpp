/*
 * Checks the bytes of the three writers, the printed report, the X,Y,Z file and the time-drawdown
 * file, by running small well fields through them into memory. OneWellOnePoint supplies the base
 * field, which tests change through AddWell, AddPoint and plain assignments before they write it
 * into a StringSink. Expected text is either spelled out or formatted with printf from the
 * drawdowns that WellDrawdown or RunDrawdown gives, so layout is tested apart from the arithmetic.
 * FullSink stands for an output that refuses data, and temporary directories serve the overloads
 * that take a path.
 */
#include "simulation/outputs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "printer/printer.h"
#include "simulation/kernel.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using test::StringSink;

// Takes `room` bytes, then refuses.
class FullSink : public platform::ByteSink {
 public:
  // Counts down with each accepted write; with 0 only an empty write is taken.
  explicit FullSink(std::size_t room) : room_(room) {}
  bool write(std::string_view bytes) override {
    // A piece that does not fit is refused whole and leaves room_ as it was, so no part of it
    // counts as written and a shorter piece could still be accepted later.
    if (bytes.size() > room_) return false;
    room_ -= bytes.size();
    return true;
  }

 private:
  std::size_t room_;
};

// Splits at CR LF and drops the pair. A text that ends with CR LF yields no extra empty line, an
// empty text yields no lines, and a page break, written as form feed plus CR LF, becomes a line
// holding just "\f".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // The mark makes a missing final CR LF fail the comparison, where the bare remainder would
      // look like a complete line.
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Formats up to three doubles. All three are always passed, and snprintf ignores those the format
// does not use, so a format may hold only conversions for doubles. Results are cut at 199
// characters.
std::string Printf(const char* format, double a, double b = 0, double c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

void AddWell(WellField& field, const char* name, double x, double y, double discharge, double daysBefore = 0) {
  // Wells are numbered from 1, so the count is raised first and then serves as the number of the
  // new well. After a test sets the count to 0, the first call overwrites well 1.
  PumpingWell& well = field.pumpingWell(++field.pumpingWellCount);
  well = PumpingWell{x, y, discharge, daysBefore, name};
}

// Numbers points from 1 in the same way as AddWell numbers wells.
void AddPoint(WellField& field, const char* name, double x, double y) {
  field.observationPoint(++field.observationPointCount) = ObservationPoint{x, y, name};
}

// The example of the well function: 500 gpm, T = 10000, S = 0.0001, 100 ft
// away, one day: about 45.88 ft.
WellField OneWellOnePoint() {
  // Steps are not set here: the tests rely on the defaults of WellField, one step that ends at 1
  // day.
  WellField field;
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 10000;
  field.aquifer.storage = 0.0001;
  AddWell(field, "PW-1", 0, 0, 500);
  AddPoint(field, "OW-1", 100, 0);
  return field;
}

// Year, month, day, hour, minute, second and hundredths, which the report prints as 09-Feb-1994
// and 14:30:05.07. The single-digit parts show that zeros are filled in.
const platform::ClockTime kPrinted{1994, 2, 9, 14, 30, 5, 7};

std::string Report(const WellField& field, std::string_view title = "Test run") {
  StringSink sink;
  // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
  // that returns a string.
  EXPECT_EQ(WriteReport(field, title, kPrinted, sink), RunEnd::Completed);
  return sink.text;
}

TEST(Report, ConfinedOneWellOnePointOneStep) {
  const std::string report = Report(OneWellOnePoint());
  const std::vector<std::string> expected = {
      "",
      "",
      std::string(36, ' ') + "Test run",
      "",
      "",
      "Date: 09-Feb-1994                                 Time: 14:30:05.07",
      "",
      "Aquifer Data:",
      "=====================",
      "Transmissivity     :         10000.000000 GPD/ft",
      "Storage Coiefficent: 0.000100",
      "",
      "  Pumping well data:",
      "=====================",
      "",
      "  Name of well      Location (ft.)         Pumping Rate     Days of pumping",
      "                    X            Y           (gpm)         before simulation",
      "",
      "         PW-1         0.0          0.0        500.0             0.0",
      "",
      "",
      "",
      "  Observation well data:",
      "==========================",
      "",
      "  Name of well      Location (ft.)",
      "                    X            Y",
      "",
      "         OW-1       100.0          0.0",
      "",
      "",
      "  Results:",
      "=============",
      "     Time into simulation:         1.00000 Days.",
      "          Drawdown at Observation point: OW-1",
      "          Location -- X:        100.0 Ft., Y:        0.0 Ft.",
      "               DrawDown caused by pumping well:         PW-1 is:        45.88 ft",
      "            Total DrawDown in Confined Aquifer:                45.88 Ft.",
      "",
      "",
  };
  // Comparing the whole list also fixes the number of blank lines and the spelling of each label,
  // which must stay exactly as listed above.
  EXPECT_EQ(Lines(report), expected);
}

TEST(Report, UnconfinedDewateredPointThenOneThatIsNot) {
  WellField field;
  field.aquiferType = AquiferType::Unconfined;
  field.aquifer.conductivity = 500;
  field.aquifer.thickness = 20;
  field.aquifer.storage = 0.0001;
  // K * b = 500 * 20 gives 10000, the transmissivity of the confined example, so the same
  // drawdowns come out unless the writer wrongly takes the 123.
  field.aquifer.transmissivity = 123;  // not used: K * b is
  AddWell(field, "PW-1", 0, 0, 500);
  AddPoint(field, "Near", 100, 0);
  AddPoint(field, "Far", 5000, 0);
  const std::vector<std::string> lines = Lines(Report(field));
  // The search needs an exact line of 13 signs. The other underlines have 21 and 26, so this can
  // only stop under the Results heading, and the + 1 moves to the first line after it.
  const auto results = std::find(lines.begin(), lines.end(), "=============") + 1;
  // Each drawdown as the plain kernel gives it for T = K * b.
  const double near = *WellDrawdown(0, 0, 100, 0, 10000, 0, 1, 500, 0.0001);
  const double far = *WellDrawdown(0, 0, 5000, 0, 10000, 0, 1, 500, 0.0001);
  // Twice the drawdown against the thickness decides the case. Near the well it is about 2 * 45.88
  // = 91.76, more than 20, so the point is dewatered and the corrected total is the thickness
  // itself, 20.00.
  ASSERT_GT(2 * near, 20.0);
  ASSERT_LT(2 * far, 20.0);
  ASSERT_GT(far, 0.0);
  const WaterTableResult farCorrected = WaterTableDrawdown(far, 20);
  const std::vector<std::string> expected = {
      "     Time into simulation:         1.00000 Days.",
      "          Drawdown at Observation point: Near",
      "          Location -- X:        100.0 Ft., Y:        0.0 Ft.",
      "               DrawDown caused by pumping well:         PW-1 is: " + Printf("%12.2f", near) + " ft",
      "            Total DrawDown in Confined Aquifer: " + Printf("%20.2f", near) + " Ft.",
      "          Aquifer is dewatered",
      "            Total Drawdown correct for water Table:        20.00 Ft.",
      "",
      "",
      "          Drawdown at Observation point: Far",
      "          Location -- X:       5000.0 Ft., Y:        0.0 Ft.",
      "               DrawDown caused by pumping well:         PW-1 is: " + Printf("%12.2f", far) + " ft",
      "            Total DrawDown in Confined Aquifer: " + Printf("%20.2f", far) + " Ft.",
      "            Total Drawdown correct for water Table: " + Printf("%12.2f", farCorrected.drawdown) + " Ft.",
      "",
      "",
      "",
  };
  // The corrected total is followed by a blank line of its own, the point's end adds another, and
  // the step's end a third after the last point. A confined point has no corrected total and so
  // lacks the first of these.
  EXPECT_EQ(std::vector<std::string>(results, lines.end()), expected);
  // Two headings have this underline; find returns the first, the one of the aquifer data.
  const auto aquifer = std::find(lines.begin(), lines.end(), "=====================") + 1;
  EXPECT_EQ(aquifer[0], "Hydraulic Conductivity  :         500.00000000 GPD/sq ft");
  EXPECT_EQ(aquifer[1], "Specific Yield         : 0.000100");
  EXPECT_EQ(aquifer[2], "Thickness of water table:       20.0 ft");
}

TEST(Report, TitleIsCentred) {
  const struct {
    std::string title;
    std::string line;
  } cases[] = {
      {std::string(60, 'T'), std::string(10, ' ') + std::string(60, 'T')},
      {"", std::string(40, ' ')},
      {"odd", std::string(38, ' ') + "odd"},
      {std::string(70, 'x'), std::string(10, ' ') + std::string(60, 'x')},  // cut to 60
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(Report(OneWellOnePoint(), c.title))[2], c.line) << c.title.size();
  }
}

TEST(Report, NoTimeStepsPrintsTheHeaderOnly) {
  WellField field = OneWellOnePoint();
  field.stepCount = 0;
  const std::vector<std::string> lines = Lines(Report(field));
  // The Results heading is still printed, and no time line or closing blank follows it.
  EXPECT_EQ(lines.back(), "=============");
}

// Index of the first line equal to `text` from `from` on.
std::size_t Find(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == text) return i;
  }
  // The number of lines means not found; callers compare with it before they use the index.
  return lines.size();
}

// The row of the pumping well table for well n placed at 0, 0 with a rate of 1 and no earlier
// pumping. The name is set to the right in 12 columns, so W9 gets ten blanks and W10 nine, after
// the leading blank.
std::string WellRow(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "W%d", n);
  return " " + std::string(12 - std::string(name).size(), ' ') + name +
         "         0.0          0.0          1.0             0.0";
}

TEST(Report, PagesEndPastTheirLineCount) {
  // Header: 16 lines, then one per well: the 39th well makes 55 and ends
  // the page. The rest of the header leaves the counter at 1 + 9 + 1 + 4 =
  // 15; the results add 1 for the time and 2 for the point (18), so the
  // 37th well's line makes 55 and is printed on a new page, followed by
  // wells 38 to 40, the total and the point's end (counter 5).
  WellField field = OneWellOnePoint();
  // Drops PW-1, so that the loop fills the list from slot 1 and the table holds exactly W1 to W40.
  field.pumpingWellCount = 0;
  for (int n = 1; n <= 40; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "W%d", n);
    AddWell(field, name, 0, 0, 1);
  }
  const std::vector<std::string> lines = Lines(Report(field));
  const std::size_t firstBreak = Find(lines, "\f");
  ASSERT_LT(firstBreak, lines.size());
  // A table row is printed first and counted after, so the row that reaches 55 still stands on the
  // old page.
  EXPECT_EQ(lines[firstBreak - 1], WellRow(39));
  EXPECT_EQ(lines[firstBreak + 1], WellRow(40));
  const std::size_t secondBreak = Find(lines, "\f", firstBreak + 1);
  ASSERT_LT(secondBreak, lines.size());
  // The first 60 characters are the 48 of the label and the 12 of the name, so the drawdown behind
  // them plays no part. Unlike a table row, a result line is counted before it is printed, which
  // puts W37 on the new page.
  EXPECT_EQ(lines[secondBreak - 1].substr(0, 60), "               DrawDown caused by pumping well:          W36");
  EXPECT_EQ(lines[secondBreak + 1].substr(0, 60), "               DrawDown caused by pumping well:          W37");
  EXPECT_EQ(Find(lines, "\f", secondBreak + 1), lines.size());

  // 35 wells make 51 lines: past 50, the table ends its page.
  field.pumpingWellCount = 35;
  const std::vector<std::string> shorter = Lines(Report(field));
  const std::size_t tableEnd = Find(shorter, "\f");
  ASSERT_LT(tableEnd, shorter.size());
  EXPECT_EQ(shorter[tableEnd - 1], WellRow(35));
  // The three blank lines between the table and the next heading come after the form feed.
  EXPECT_EQ(shorter[tableEnd + 4], "  Observation well data:");
}

TEST(Report, EachResultLineEndsAPageWhereItIsCounted) {
  // Points all 100 ft from the wells; the header leaves the counter at
  // 29 + wells + points. Each case puts a different line on the 55th count.
  struct Case {
    const char* what;
    int wells, points, steps;
    bool unconfined;
    double discharge;
    std::string before, after;  // the lines around the first form feed
  };
  const std::string time = "     Time into simulation: ";
  const std::string location = "          Location -- X: ";
  const std::string well = "               DrawDown caused by pumping well: ";
  const std::string total = "            Total DrawDown in Confined Aquifer: ";
  const std::string dewatered = "          Aquifer is dewatered";
  const std::string corrected = "            Total Drawdown correct for water Table: ";
  const Case cases[] = {
      {"the time line", 1, 24, 1, false, 500, "=============", time},
      {"after the two point lines", 1, 22, 1, false, 500, location, well},
      {"the total", 1, 20, 1, false, 500, well, total},
      {"the point's end", 1, 19, 1, false, 500, total, ""},
      {"dewatered", 1, 19, 1, true, 500, total, dewatered},
      {"corrected", 1, 18, 1, true, 500, dewatered, corrected},
      // The step's end makes 55 but ends no page; the next time line does.
      {"the step's end", 9, 1, 2, true, 1, "", time + "        2.00000 Days."},
  };
  for (const Case& c : cases) {
    WellField field = OneWellOnePoint();
    field.pumpingWellCount = field.observationPointCount = 0;
    // Names and places repeat, because here only the number of lines matters. The discharge
    // decides whether a point in the water table aquifer is dewatered: 500 does it, nine wells of
    // 1 do not.
    for (int w = 1; w <= c.wells; ++w) AddWell(field, "PW", 0, 0, c.discharge);
    for (int p = 1; p <= c.points; ++p) AddPoint(field, "OW", 100, 0);
    field.stepCount = c.steps;
    if (c.unconfined) {
      field.aquiferType = AquiferType::Unconfined;
      field.aquifer.conductivity = 500;
      field.aquifer.thickness = 20;
    }
    const std::vector<std::string> lines = Lines(Report(field));
    const std::size_t ff = Find(lines, "\f");
    ASSERT_LT(ff, lines.size()) << c.what;
    EXPECT_EQ(lines[ff - 1].substr(0, c.before.size()), c.before) << c.what;
    // Every line begins with an empty text, so where the line after the break must be blank the
    // whole line is compared.
    EXPECT_EQ(c.after.empty() ? lines[ff + 1] : lines[ff + 1].substr(0, c.after.size()), c.after) << c.what;
    // Makes sure the first form feed belongs to the results and not to the tables of the header.
    EXPECT_LT(Find(lines, "  Results:"), ff) << c.what;
  }
}

TEST(Report, KeyCutsTheListOfPointsShort) {
  WellField field = OneWellOnePoint();
  AddPoint(field, "OW-2", 1, 2);
  AddPoint(field, "OW-3", 3, 4);
  StringSink sink;
  OutputBuffer out(sink);
  int asked = 0;
  // The question is put before each observation point. The first answer is no and OW-1 is printed;
  // the second is yes, which ends the list before OW-2 without asking about OW-3.
  WriteReportHeader(out, field, "", "d", "t", [&] { return ++asked > 1; });
  // The text stays in the buffer until it is flushed, so the sink can be searched only after this.
  out.flush();
  EXPECT_EQ(asked, 2);
  EXPECT_NE(sink.text.find("OW-1"), std::string::npos);
  EXPECT_EQ(sink.text.find("OW-2"), std::string::npos);
}

// The field of the X,Y,Z example: three points, one step, elevation 100.
WellField ThreePoints() {
  WellField field = OneWellOnePoint();
  field.observationPointCount = 0;
  AddPoint(field, "A", 10, 20);
  AddPoint(field, "B", -250.25, 1e6);
  AddPoint(field, "C", 30000, 0);  // u > 10: no drawdown
  // A well that injects and has already run for half a day, so the sign of the discharge and the
  // days before the simulation both enter the totals.
  AddWell(field, "PW-2", 40, 40, -120, 0.5);
  return field;
}

TEST(Report, TellsEachTimeStepDoneWithoutChangingAByte) {
  WellField field = OneWellOnePoint();
  field.stepDays = 0.5;
  field.stepCount = 4;
  std::vector<int> done;
  StringSink sink;
  EXPECT_EQ(WriteReport(field, "Test run", kPrinted, sink, [&](int step) { done.push_back(step); }),
            RunEnd::Completed);
  // The step number is passed once per step, in order and starting at 1.
  EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(sink.text, Report(field));
}

// A report of many megabytes, which its own thread writes, against the
// same report made line by line with printf from the run's values: the
// same bytes, in order, whole, through a sink and through a staged file.
// Wells that inject too, so that negative drawdowns are among the values.
WellField LargeField() {
  WellField field;
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 20000;
  field.aquifer.storage = 0.0005;
  // The products taken modulo the field size scatter the wells in a repeatable way. Every fifth
  // well injects (well 5 has -305, well 1 has 109), and the days before run from -2 to 4.
  for (int w = 1; w <= kMaxPumpingWells; ++w) {
    AddWell(field, ("PW-" + std::to_string(w)).c_str(), (w * 7919) % 20000, (w * 104729) % 16000,
            w % 5 == 0 ? -300 - w : 100 + 9 * w, (w % 7) - 2);
  }
  // Rows of 50 points, 400 ft apart, in 14 rows: x runs from 200 to 19800 and y from 200 to 5400.
  for (int p = 0; p < 700; ++p) AddPoint(field, ("P" + std::to_string(p)).c_str(), 200.0 + 400 * (p % 50), 200.0 + 400 * (p / 50));
  field.stepDays = 0.75;
  field.stepCount = 2;
  return field;
}

// Receives the results of RunDrawdown through its member functions and builds the expected body in
// one string. It repeats the page rules of the report with its own counter, so a change of those
// rules must be made here too.
class PrintfReport {
 public:
  static constexpr bool kPerWell = true;
  // Takes the count at which the header stopped, because the results continue on the same page.
  explicit PrintfReport(int counter) : counter_(counter) {}
  bool step(double time) {
    count(1);
    text += Printf("     Time into simulation: %15.5f Days.\r\n", time);
    return true;
  }
  bool point(const ObservationPoint& p) {
    text += "          Drawdown at Observation point: " + p.name + "\r\n";
    text += Printf("          Location -- X:   %10.1f Ft., Y: %10.1f Ft.\r\n", p.x, p.y);
    // Counted after both lines are written, unlike the other results, so a break falls behind the
    // location and never between the two lines.
    count(2);
    return true;
  }
  void invalid() {}
  bool well(const PumpingWell& w, double s) {
    count(1);
    char line[200];
    std::snprintf(line, sizeof line, "               DrawDown caused by pumping well: %12s is: %12.2f ft\r\n",
                  w.name.c_str(), s);
    text += line;
    return true;
  }
  bool total(double s) {
    count(1);
    text += Printf("            Total DrawDown in Confined Aquifer: %20.2f Ft.\r\n", s);
    return true;
  }
  // LargeField is confined, so no water table line belongs in this report.
  bool waterTable(const WaterTableResult&) { return false; }
  bool endPoint() {
    count(1);
    text += "\r\n";
    return true;
  }
  bool endStep() {
    // Raises the counter without going through count(), so the end of a step can reach 55 without
    // a form feed; the next counted line then makes the break.
    ++counter_;
    text += "\r\n";
    return true;
  }
  RunEnd stopped() const { return RunEnd::Stopped; }
  std::string text;

 private:
  void count(int lines) {
    counter_ += lines;
    // The line that makes 55 opens the new page but is not counted on it, as the counter restarts
    // at 0 after the break.
    if (counter_ > 54) {
      text += "\f\r\n";
      counter_ = 0;
    }
  }
  int counter_;
};

TEST(Report, ManyMegabytesAsPrintfWritesThem) {
  const WellField field = LargeField();
  StringSink header;
  int counter = 0;
  {
    OutputBuffer out(header);
    counter = WriteReportHeader(out, field, "Large", DateText(kPrinted), TimeText(kPrinted));
    ASSERT_TRUE(out.flush());
  }
  PrintfReport body(counter);
  // The same run that feeds the report supplies the values here, so a difference can only come
  // from formatting, paging or the passing on of buffers.
  ASSERT_EQ(RunDrawdown(field, WholeRun(field), body), RunEnd::Completed);
  const std::string expected = header.text + body.text;
  // Keeps the test meaningful: the text must fill the buffer more than ten times, or the order of
  // successive buffers would hardly be tried.
  ASSERT_GT(expected.size(), 10u * OutputBuffer::kSize);

  const std::string report = Report(field, "Large");
  EXPECT_EQ(report.size(), expected.size());
  EXPECT_TRUE(report == expected);  // not printed: megabytes

  test::TempDir dir;
  int error = 0;
  ASSERT_EQ(WriteReport(field, "Large", kPrinted, (dir.path() / "large.prn").string(), error), RunEnd::Completed);
  EXPECT_TRUE(dir.read("large.prn") == expected);

  // Refused after some buffers: the run stops and says so.
  FullSink some(3 * OutputBuffer::kSize + 10);
  // The sink has room for three full buffers and 10 bytes, so a fourth full one is refused.
  EXPECT_EQ(WriteReport(field, "Large", kPrinted, some), RunEnd::WriteFailed);
}

TEST(XyzFile, ByteForByte) {
  const WellField field = ThreePoints();
  StringSink sink;
  ASSERT_EQ(WriteXyzFile(field, 1, 100, sink), RunEnd::Completed);
  std::string expected;
  for (int p = 1; p <= 3; ++p) {
    const ObservationPoint& point = field.observationPoint(p);
    double total = 0;
    for (int w = 1; w <= 2; ++w) {
      const PumpingWell& well = field.pumpingWell(w);
      total += *WellDrawdown(well.x, well.y, point.x, point.y, 10000, well.daysBefore, 1, well.discharge, 0.0001);
    }
    // The file holds the elevation less the summed drawdown of both wells, rounded only when it is
    // printed.
    expected += Printf("%10.1f %10.1f %12.2f\r\n", point.x, point.y, 100 - total);
  }
  EXPECT_EQ(sink.text, expected);
  EXPECT_EQ(Lines(sink.text)[2], "   30000.0        0.0       100.00");

  // Elevation 0: the negative drawdown.
  StringSink zero;
  ASSERT_EQ(WriteXyzFile(field, 1, 0, zero), RunEnd::Completed);
  // Elevation minus drawdown gives 0 - 0 = 0.00; negating the drawdown instead would print -0.00.
  EXPECT_EQ(Lines(zero.text)[2], "   30000.0        0.0         0.00");
}

TEST(XyzFile, LineOfADrawdownOfTwoAndAHalfFeet) {
  // A point on its well with no storage: W(0) everywhere, and a discharge
  // that makes it 2.5 ft.
  WellField field;
  field.aquiferType = AquiferType::Confined;
  field.aquifer.transmissivity = 10000;
  // Solves 114.6 * Q * W(0) / T = 2.5 for the discharge Q, with T = 10000. The elevation of 100
  // then leaves 97.50. The storage is not set and must be 0 by default.
  AddWell(field, "PW-1", 10, 20, 2.5 * 10000 / (114.6 * WellFunction(0)));
  AddPoint(field, "OW-1", 10, 20);
  StringSink sink;
  ASSERT_EQ(WriteXyzFile(field, 1, 100, sink), RunEnd::Completed);
  EXPECT_EQ(sink.text, "      10.0       20.0        97.50\r\n");
}

TEST(XyzFile, NoStepsGiveAnEmptyFile) {
  WellField field = ThreePoints();
  field.stepCount = 0;
  StringSink sink;
  EXPECT_EQ(WriteXyzFile(field, 0, 100, sink), RunEnd::Completed);
  EXPECT_EQ(sink.text, "");
}

TEST(XyzFile, OnlyTheStepAskedForAtItsTime) {
  WellField field = OneWellOnePoint();
  field.stepCount = 3;
  field.stepDays = 0.5;
  StringSink second;
  ASSERT_EQ(WriteXyzFile(field, 2, 100, second), RunEnd::Completed);
  // Step 2 of half a day ends at 1 day, where the drawdown is the known 45.88, and 100 - 45.88 =
  // 54.12.
  EXPECT_EQ(second.text, "     100.0        0.0        54.12\r\n");
  StringSink outside;
  // A step past the last one is no error: the run completes and writes nothing.
  ASSERT_EQ(WriteXyzFile(field, 4, 100, outside), RunEnd::Completed);
  EXPECT_EQ(outside.text, "");
}

TEST(TimeDrawdownFile, ByteForByte) {
  WellField field = OneWellOnePoint();
  field.stepCount = 3;
  field.stepDays = 0.5;
  StringSink sink;
  ASSERT_EQ(WriteTimeDrawdownFile(field, 1, sink), RunEnd::Completed);
  std::string expected;
  double t = 0;
  for (int k = 1; k <= 3; ++k) {
    // Adding 0.5 is exact in binary, so this sum cannot drift from the writer's time.
    t += 0.5;
    expected += Printf("%15.5f %12.2f\r\n", t, *WellDrawdown(0, 0, 100, 0, 10000, 0, t, 500, 0.0001));
  }
  EXPECT_EQ(sink.text, expected);
  EXPECT_EQ(Lines(sink.text)[1], "        1.00000        45.88");
}

TEST(TimeDrawdownFile, OnlyAPointOfTheListGivesLines) {
  // Slot 2 holds a point, but the list ends at 1: it is not in the field.
  WellField field = OneWellOnePoint();
  field.stepCount = 3;
  field.stepDays = 0.5;
  field.observationPoint(2) = ObservationPoint{200, 0, "OW-2"};
  // Below the list, just past its end, at the last slot and beyond it; each must give an empty
  // file and still count as completed.
  for (int point : {0, -1, 2, kMaxObservationPoints, kMaxObservationPoints + 1}) {
    SCOPED_TRACE(point);
    StringSink sink;
    EXPECT_EQ(WriteTimeDrawdownFile(field, point, sink), RunEnd::Completed);
    EXPECT_EQ(sink.text, "");
  }
  StringSink last;
  EXPECT_EQ(WriteTimeDrawdownFile(field, 1, last), RunEnd::Completed);
  EXPECT_EQ(Lines(last.text).size(), 3u);
}

TEST(Files, DewateredPointGivesTheThickness) {
  WellField field = OneWellOnePoint();
  field.aquiferType = AquiferType::Unconfined;
  field.aquifer.conductivity = 500;
  field.aquifer.thickness = 20;
  field.stepCount = 1;
  StringSink xyz;
  ASSERT_EQ(WriteXyzFile(field, 1, 50, xyz), RunEnd::Completed);
  // The drawdown is limited to the thickness, so the surface stands at 50 - 20 = 30.00. The time
  // file below shows the same limit as 20.00.
  EXPECT_EQ(xyz.text, "     100.0        0.0        30.00\r\n");
  field.stepCount = 3;
  StringSink graph;
  ASSERT_EQ(WriteTimeDrawdownFile(field, 1, graph), RunEnd::Completed);
  EXPECT_EQ(Lines(graph.text)[0], "        1.00000        20.00");
}

TEST(Files, InvalidAquiferDataStopsEveryOutput) {
  struct Case {
    const char* what;
    AquiferType type;
    double transmissivity, storage, conductivity, thickness;
    double secondDischarge;
  };
  // Negative K and b multiply to a usable 10000, so each needs its own check. With T = 1e-305,
  // 114.6 * 500 / T is about 5.7e309, more than a double can hold; a second well of -500 gives the
  // opposite infinity, and their sum is NaN. A second discharge of 0 means there is no second
  // well.
  const Case cases[] = {
      {"T of 0", AquiferType::Confined, 0, 0.0001, 0, 0, 0},
      {"negative T", AquiferType::Confined, -10000, 0.0001, 0, 0, 0},
      {"negative S", AquiferType::Confined, 10000, -0.0001, 0, 0, 0},
      {"K of 0", AquiferType::Unconfined, 0, 0.1, 0, 20, 0},
      {"b of 0", AquiferType::Unconfined, 0, 0.1, 500, 0, 0},
      {"negative K and b", AquiferType::Unconfined, 0, 0.1, -500, -20, 0},
      {"negative b", AquiferType::Unconfined, 0, 0.1, 500, -20, 0},
      {"tiny T, no storage: infinite", AquiferType::Confined, 1e-305, 0, 0, 0, 0},
      {"opposite infinities: NaN", AquiferType::Confined, 1e-305, 0, 0, 0, -500},
  };
  for (const Case& c : cases) {
    WellField field = OneWellOnePoint();
    field.aquiferType = c.type;
    // AquiferProperties takes the thickness before the conductivity, the reverse of the order in
    // Case.
    field.aquifer = AquiferProperties{c.transmissivity, c.storage, c.thickness, c.conductivity};
    if (c.secondDischarge != 0) AddWell(field, "PW-2", 0, 0, c.secondDischarge);
    StringSink xyz;
    EXPECT_EQ(WriteXyzFile(field, 1, 100, xyz), RunEnd::InvalidAquifer) << c.what;
    EXPECT_EQ(xyz.text, "") << c.what;
    field.stepCount = 3;
    StringSink graph;
    EXPECT_EQ(WriteTimeDrawdownFile(field, 1, graph), RunEnd::InvalidAquifer) << c.what;
    EXPECT_EQ(graph.text, "") << c.what;
    StringSink report;
    EXPECT_EQ(WriteReport(field, "", kPrinted, report), RunEnd::InvalidAquifer) << c.what;
    // The step's time and the point's lines are printed, no number after.
    const std::vector<std::string> lines = Lines(report.text);
    ASSERT_GE(lines.size(), 3u);
    // The last three lines are the time, the point's name and its location; the run stops before
    // any well line.
    EXPECT_EQ(lines[lines.size() - 3], "     Time into simulation:         1.00000 Days.") << c.what;
    EXPECT_EQ(lines.back().substr(0, 24), "          Location -- X:") << c.what;
    EXPECT_EQ(report.text.find("nan"), std::string::npos) << c.what;
    EXPECT_EQ(report.text.find("inf"), std::string::npos) << c.what;
  }
}

TEST(Files, RefusedWriteIsReported) {
  WellField field = OneWellOnePoint();
  field.stepCount = 3;
  FullSink none(0);
  EXPECT_EQ(WriteTimeDrawdownFile(field, 1, none), RunEnd::WriteFailed);
  FullSink some(100);
  // Each of the three lines has 10 + 1 + 10 + 1 + 12 characters and CR LF, 36 bytes, so the file
  // needs 108 and the 100 are too few.
  EXPECT_EQ(WriteXyzFile(ThreePoints(), 1, 0, some), RunEnd::WriteFailed);
  FullSink header(500);
  EXPECT_EQ(WriteReport(field, "", kPrinted, header), RunEnd::WriteFailed);
}

TEST(Files, WrittenToAPathOnlyWhenComplete) {
  test::TempDir dir;
  const std::string path = (dir.path() / "out.dat").string();
  WellField field = OneWellOnePoint();
  field.stepCount = 3;
  // Starts at -1 so that the check for 0 proves the writer sets it on success.
  int error = -1;
  ASSERT_EQ(WriteTimeDrawdownFile(field, 1, path, error), RunEnd::Completed);
  EXPECT_EQ(error, 0);
  StringSink sink;
  WriteTimeDrawdownFile(field, 1, sink);
  EXPECT_EQ(dir.read("out.dat"), sink.text);

  field.aquifer.transmissivity = 0;
  EXPECT_EQ(WriteTimeDrawdownFile(field, 1, path, error), RunEnd::InvalidAquifer);
  // A run that fails leaves the earlier complete file at the path untouched.
  EXPECT_EQ(dir.read("out.dat"), sink.text);
  // The field still has a transmissivity of 0, yet the missing directory is what gets reported, so
  // the file is opened before the aquifer data can stop the run.
  EXPECT_EQ(WriteXyzFile(field, 1, 0, (dir.path() / "none" / "out.xyz").string(), error), RunEnd::WriteFailed);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(WriteReport(OneWellOnePoint(), "t", kPrinted, (dir.path() / "report.prn").string(), error),
            RunEnd::Completed);
  EXPECT_EQ(dir.read("report.prn"), Report(OneWellOnePoint(), "t"));
}

}  // namespace
}  // namespace kelo
