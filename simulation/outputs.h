// The outputs of a run that are text: the printed report, the X,Y,Z file and
// the time-drawdown file. Each is written from a well field to a byte sink
// (a staged file, the printer, standard output) without the screen, so the
// menus and the command line write the same bytes.
//
// Lines end with carriage return and line feed; numbers are w:d
// (text/format.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/staged_file.h"
#include "platform/system.h"
#include "simulation/drawdown_run.h"
#include "text/format.h"
#include "wellfield/wellfield.h"

namespace kelo {

// Text formatted straight into one large buffer, handed to the sink when it
// is full and on flush(). After the sink has refused once, everything is
// dropped and failed() stays true.
//
// From the second full buffer of an output on (a long report), a thread of
// its own hands the full buffers to the sink, in order, while the next ones
// are formatted: the sink gets the same writes as without it, from that
// thread, never two at once, and all of them before flush() returns. A
// refusal is then seen by failed() a buffer or two later. The thread takes
// none of the program's signals.
class OutputBuffer {
 public:
  static constexpr std::size_t kSize = std::size_t{1} << 20;

  explicit OutputBuffer(platform::ByteSink& sink);
  ~OutputBuffer();  // what was handed over is still written; the rest is dropped
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void text(std::string_view s) {
    if (s.size() > kSize - used_) {
      longText(s);
      return;
    }
    std::memcpy(data_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  void blanks(std::size_t n) {
    for (; n > 0; --n) text(" ");
  }
  [[gnu::always_inline]] void fixed(double value, int width, int decimals) {
    if (kSize - used_ < text::kFixedCapacity) handOver();
    used_ += text::WriteFixedFast(data_ + used_, value, width, decimals);
  }
  void lineEnd() { text("\r\n"); }
  void line(std::string_view s) {
    text(s);
    lineEnd();
  }

  // Hands what is buffered to the sink and waits until it has taken it all.
  // False once the sink has refused.
  bool flush();
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

 private:
  struct Writer;

  void longText(std::string_view s);
  // The full buffer to the sink, or to the writer thread; an empty one back.
  void handOver();
  void write(std::string_view bytes);  // to the sink unless it has refused

  platform::ByteSink& sink_;
  std::unique_ptr<char[]> first_;
  char* data_;
  std::size_t used_ = 0;
  std::atomic<bool> failed_{false};
  int fullBuffers_ = 0;
  std::unique_ptr<Writer> writer_;
};

// The form feed line of the report.
inline constexpr std::string_view kFormFeedLine = "\f\r\n";

// Past this line count a page ends.
inline constexpr int kPageLines = 54;

// With more than 54 lines on the page: a form feed line, and the counter
// starts again at 0.
void PageBreak(OutputBuffer& out, int& lineCounter);

// The header of the printed report: the title centred, the date and time,
// the aquifer, the pumping wells and the observation points. `keyPressed`,
// when given, is asked before each observation point's row: once it says
// true the remaining rows are left out. Returns the line counter (16 and
// what the tables added, less the pages they ended).
int WriteReportHeader(OutputBuffer& out, const WellField& field, std::string_view title, std::string_view dateText,
                      std::string_view timeText, const std::function<bool()>& keyPressed = {});

// The results of the report, after its header, from the header's line
// counter. Completed, InvalidAquifer (what was computed before is written),
// or WriteFailed when the buffer's sink refused. `stepDone` as for
// WriteReport below.
RunEnd WriteReportBody(OutputBuffer& out, const WellField& field, int lineCounter,
                       const std::function<void(int step)>& stepDone = {});

// For the command line and the tests: the whole printed report, header with
// `title` (cut to 60 characters) and the date and time of `printed`, then
// the results, written to `sink` and flushed. The field is only read: an
// unconfined aquifer's K * b is used, not stored. `stepDone`, when given, is
// told the number of each time step whose results are written (1, 2, ...).
RunEnd WriteReport(const WellField& field, std::string_view title, const platform::ClockTime& printed,
                   platform::ByteSink& sink, const std::function<void(int step)>& stepDone = {});

// The X,Y,Z file: one line per observation point, "x y z" as 10:1, 10:1 and
// 12:2, z the elevation less the drawdown after time step `step` (1 to
// stepCount; the menus write only fields of one step, and a field of no
// steps, or a step outside, gives an empty file). Everything is written
// to `sink` and flushed; on InvalidAquifer or WriteFailed what reached the
// sink is no complete file and the caller discards it.
RunEnd WriteXyzFile(const WellField& field, int step, int elevation, platform::ByteSink& sink);

// The time-drawdown file of observation point `point` (1 to
// observationPointCount; no lines for any other): one line per time step,
// time 15:5 and drawdown 12:2. As WriteXyzFile otherwise.
RunEnd WriteTimeDrawdownFile(const WellField& field, int point, platform::ByteSink& sink);

// The three outputs to a file at `path`, through a temporary file beside it
// that replaces `path` only when everything was written: Completed, or
// InvalidAquifer or WriteFailed with `path` as it was. `error` gets the errno
// of a file that could not be opened, written or put in place (0 otherwise).
// An existing file is replaced without a question.
RunEnd WriteReport(const WellField& field, std::string_view title, const platform::ClockTime& printed,
                   const std::string& path, int& error, const std::function<void(int step)>& stepDone = {});
RunEnd WriteXyzFile(const WellField& field, int step, int elevation, const std::string& path, int& error);
RunEnd WriteTimeDrawdownFile(const WellField& field, int point, const std::string& path, int& error);

}  // namespace kelo
