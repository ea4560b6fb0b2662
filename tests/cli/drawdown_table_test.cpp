/*
 * Checks the CSV table of `kelo run --csv` against the printed report of the same run, and its
 * well columns against its own total. Rows splits the file into lines and hands them to Fields;
 * ReportValues picks the report's figures by label, and TwoDecimals brings the CSV's numbers to
 * the same two decimals so that both can be compared as text. The second test sends the table to
 * standard output, compares it with a direct WriteDrawdownTable call and tries runs that must
 * fail.
 */
#include "simulation/drawdown_table.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "text/format.h"

namespace kelo::cli::test {
namespace {

// The fields of one CSV line (quoted fields unquoted).
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field, and a comma opens the next, so a,, gives three fields and an
  // empty line gives one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A doubled quote inside a quoted field is one literal quote and must be tested before the
    // closing quote: "P""2"",E" reads as P"2",E.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // getline takes off only the \n; the \r must go too, or it would stick to the last field.
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    rows.push_back(Fields(line));
  }
  return rows;
}

// The numbers after `label` in the report, in order.
std::vector<std::string> ReportValues(const std::string& report, const std::string& label) {
  std::vector<std::string> values;
  const std::regex pattern(label + " *(-?[0-9.]+) Ft\\.");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), pattern); it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[1]);
  }
  return values;
}

std::string TwoDecimals(const std::string& number) {
  const std::string text = text::FormatFixed(std::stod(number), 20, 2);
  return text.substr(text.find_first_not_of(' '));
}

TEST(DrawdownTableTest, TotalsAreTheReportsAndTheSharesAddUpToThem) {
  for (const bool unconfined : {false, true}) {
    kelo::test::TempDir dir;
    WellField field = SmallField(4);
    field.pumpingWell(2).name = "P\"2\",E";
    field.pumpingWellCount = 3;
    field.pumpingWell(3) = {900, 100, -120, 0, "PW-1"};  // an injection well of a name already used
    if (unconfined) {
      field.aquiferType = AquiferType::Unconfined;
      field.aquifer.conductivity = 300;
      field.aquifer.thickness = 60;
      field.aquifer.storage = 0.05;
    }
    SaveProject(dir, "four.kel", field);
    const Outcome o = Kelo({"run", "four.kel", "--csv", "t.csv", "--report", "r.prn"});
    ASSERT_EQ(o.code, kExitSuccess) << o.err;
    const auto rows = Rows(dir.read("t.csv"));
    const int wellColumn = unconfined ? 7 : 5;
    std::vector<std::string> header = {"point", "x_ft", "y_ft", "time_days", "drawdown_ft"};
    if (unconfined) header.insert(header.end(), {"corrected_drawdown_ft", "dewatered"});
    // The third well repeats the name PW-1, so its column is headed by its number instead.
    header.insert(header.end(), {"PW-1", "P\"2\",E", "well 3"});
    // One header, then three points for each of four steps.
    ASSERT_EQ(rows.size(), 1u + 4 * 3);
    EXPECT_EQ(rows[0], header);

    const std::string report = dir.read("r.prn");
    const auto totals = ReportValues(report, "Total DrawDown in Confined Aquifer:");
    const auto corrected = ReportValues(report, "Total Drawdown correct for water Table:");
    ASSERT_EQ(totals.size(), 12u);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      ASSERT_EQ(row.size(), header.size());
      // Rows run through the points within a step: row 5 has r - 1 = 4, so it is point 2 at 0.5 *
      // (4 / 3 + 1) = 1.0 day.
      EXPECT_EQ(row[0], field.observationPoint(static_cast<int>((r - 1) % 3) + 1).name);
      EXPECT_EQ(std::stod(row[3]), 0.5 * static_cast<double>((r - 1) / 3 + 1));
      EXPECT_EQ(TwoDecimals(row[4]), totals[r - 1]) << r;
      if (unconfined) {
        EXPECT_EQ(TwoDecimals(row[5]), corrected[r - 1]) << r;
      }
      // Added in the wells' order, as the run adds them.
      double sum = 0;
      for (std::size_t w = static_cast<std::size_t>(wellColumn); w < row.size(); ++w) sum += std::stod(row[w]);
      // Exact equality, so the CSV's digits must give back the very doubles the run added; another
      // order of adding could change the last bit.
      EXPECT_EQ(sum, std::stod(row[4])) << r;
    }
  }
}

TEST(DrawdownTableTest, StandardOutputAndRefusals) {
  kelo::test::TempDir dir;
  SaveProject(dir, "one.kel", SmallField(1));
  Outcome o = Kelo({"run", "one.kel", "--csv", "-"});
  ASSERT_EQ(o.code, kExitSuccess) << o.err;
  kelo::test::StringSink sink;
  WellField field = SmallField(1);
  ASSERT_EQ(WriteDrawdownTable(SaveProject(dir, "one.kel", field), sink), RunEnd::Completed);
  EXPECT_EQ(o.out, sink.text);
  field.aquifer.transmissivity = 0;
  SaveProject(dir, "zero.kel", field);
  o = Kelo({"run", "zero.kel", "--csv", "z.csv"});
  EXPECT_EQ(o.code, kExitFailure);
  EXPECT_EQ(o.err, "kelo: zero.kel: Invalid Aquifer Data-Please check for zeros\n");
  o = Kelo({"run", "one.kel", "--csv", "-", "--report", "-"});
  EXPECT_EQ(o.code, kExitUsage);
  // Only the two projects: the failed run leaves no z.csv.
  EXPECT_EQ(FileCount(dir), 2u);
}

}  // namespace
}  // namespace kelo::cli::test
