/*
 * Streams a run as comma-separated text without holding the table in memory. The sink overload
 * writes the header, then lets RunDrawdown drive a TableOutput, which gathers the values of one
 * point and writes them as a row when the point ends. Header and rows are built separately, so a
 * column added, moved or made conditional in one must change in the other. The path overload wraps
 * the same writer in a staged file and commits it only after a completed run.
 */
#include "simulation/drawdown_table.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>
#include <vector>

#include "simulation/outputs.h"

namespace kelo {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Quotes only when needed. Each piece copied runs up to and including a quote, and a second quote
// follows it, so a"b becomes "a""b".
void Field(OutputBuffer& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.text(text);
    return;
  }
  out.text("\"");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = text.find('"', at);
    out.text(text.substr(at, quote == std::string_view::npos ? std::string_view::npos : quote - at + 1));
    if (quote == std::string_view::npos) break;
    out.text("\"");
    at = quote + 1;
  }
  out.text("\"");
}

// Writes the comma before the number, so it cannot start a row. A negative zero compares equal to
// 0 and is written as 0, not -0.
void Number(OutputBuffer& out, double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v == 0 ? 0.0 : v);
  out.text(",");
  out.text(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

class TableOutput {
 public:
  static constexpr bool kPerWell = true;

  TableOutput(OutputBuffer& out, bool unconfined) : out_(out), unconfined_(unconfined) {}

  bool step(double time) {
    time_ = time;
    return true;
  }
  bool point(const ObservationPoint& point) {
    point_ = &point;
    shares_.clear();
    return true;
  }
  // Nothing to undo: the run reports a failure before endPoint, so no part of that point's row has
  // been written.
  void invalid() {}
  bool well(const PumpingWell&, double s) {
    shares_.push_back(s);
    return true;
  }
  bool total(double s) {
    total_ = s;
    return true;
  }
  bool waterTable(const WaterTableResult& r) {
    corrected_ = r;
    return true;
  }
  bool endPoint() {
    Field(out_, Trimmed(point_->name));
    Number(out_, point_->x);
    Number(out_, point_->y);
    Number(out_, time_);
    Number(out_, total_);
    if (unconfined_) {
      Number(out_, corrected_.drawdown);
      out_.text(corrected_.dewatered ? ",1" : ",0");
    }
    // List order, which is also the order of WellColumnNames; both stop at kCapacity wells.
    for (const double s : shares_) Number(out_, s);
    out_.lineEnd();
    return !out_.failed();
  }
  bool endStep() { return !out_.failed(); }
  RunEnd stopped() const { return RunEnd::WriteFailed; }

 private:
  OutputBuffer& out_;
  bool unconfined_;
  double time_ = 0;
  const ObservationPoint* point_ = nullptr;
  std::vector<double> shares_;
  double total_ = 0;
  WaterTableResult corrected_;
};

}  // namespace

std::vector<std::string> WellColumnNames(const WellField& field) {
  std::vector<std::string> names;
  std::set<std::string, std::less<>> taken = {
      "point", "x_ft", "y_ft", "time_days", "drawdown_ft", "corrected_drawdown_ft", "dewatered"};
  const int wells = std::min(field.pumpingWellCount, PreparedWellField::kCapacity);
  for (int w = 1; w <= wells; ++w) {
    std::string name(Trimmed(field.pumpingWell(w).name));
    // The fixed column names count as taken even for a confined aquifer. Two wells named A give
    // "A" and "well 2"; if the first is itself named "well 2" and the second is blank, the second
    // becomes "well 2'".
    if (name.empty() || taken.count(name) != 0) name = "well " + std::to_string(w);
    while (taken.count(name) != 0) name += "'";
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

RunEnd WriteDrawdownTable(const WellField& field, platform::ByteSink& sink) {
  OutputBuffer out(sink);
  const bool unconfined = field.aquiferType == AquiferType::Unconfined;
  out.text("point,x_ft,y_ft,time_days,drawdown_ft");
  if (unconfined) out.text(",corrected_drawdown_ft,dewatered");
  for (const std::string& name : WellColumnNames(field)) {
    out.text(",");
    Field(out, name);
  }
  out.lineEnd();
  TableOutput table(out, unconfined);
  const RunEnd end = RunDrawdown(field, WholeRun(field), table);
  // Flushed whatever the outcome, but invalid data is reported ahead of a failed write.
  const bool flushed = out.flush();
  if (end == RunEnd::InvalidAquifer) return end;
  return flushed ? end : RunEnd::WriteFailed;
}

RunEnd WriteDrawdownTable(const WellField& field, const std::string& path, int& error) {
  platform::StagedFile file;
  error = 0;
  if (!file.open(path)) {
    error = file.error();
    return RunEnd::WriteFailed;
  }
  RunEnd end = WriteDrawdownTable(field, file);
  if (end == RunEnd::Completed && !file.commit()) end = RunEnd::WriteFailed;
  if (end != RunEnd::Completed) {
    error = file.error();
    file.abort();
  }
  return end;
}

}  // namespace kelo
