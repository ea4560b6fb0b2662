/*
 * Turns a drawdown run into a printed report, an XYZ file of water levels or a time-drawdown file.
 * An output object receives the results from RunDrawdown through calls such as step, point, well,
 * total and endPoint, and formats them into an OutputBuffer, which passes full buffers to a byte
 * sink. A second full buffer moves the sink writing to a thread of its own, after which the ring's
 * counters and stored exception are shared under Writer::lock. Output must end with flush(), which
 * Finish does here. The path versions write to a staged file and commit it only when the run
 * completed.
 */
#include "simulation/outputs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "printer/printer.h"

namespace kelo {

// The thread that hands full buffers to the sink. The buffers go round a
// ring: the formatting fills buffer (next + waiting) % kBuffers while the
// thread writes buffer next.
struct OutputBuffer::Writer {
  static constexpr int kBuffers = 4;

  // Buffer 0 is the OutputBuffer's first buffer, moved in when the thread starts; the other three
  // are allocated then. The buffers from next on, waiting of them, belong to the thread, and the
  // one after them to the formatting.
  std::unique_ptr<char[]> buffers[kBuffers];
  std::size_t sizes[kBuffers] = {};
  int next = 0;     // the buffer written now or next
  int waiting = 0;  // handed over and not yet written
  bool stop = false;
  std::exception_ptr error;  // what a write threw, for the formatting thread
  std::mutex lock;
  std::condition_variable handed;  // the thread waits for a buffer
  std::condition_variable taken;   // the formatting waits for a free one
  std::thread thread;

  // Runs on the writer thread until stop is set and nothing waits. The lock is let go during the
  // sink write, so that the formatting can go on filling and handing over other buffers meanwhile.
  void run(OutputBuffer& out) {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      handed.wait(held, [&] { return waiting > 0 || stop; });
      // Tests waiting and not stop: buffers handed over before the stop are still written before
      // the thread ends.
      if (waiting == 0) return;
      const int b = next;
      held.unlock();
      try {
        out.write(std::string_view(buffers[b].get(), sizes[b]));
      } catch (...) {
        // The loop goes on after a failure. OutputBuffer::write then skips the sink, but the
        // buffers are still counted off, so a formatting thread waiting for a free one is not left
        // blocked.
        out.failed_ = true;
        held.lock();
        // The first exception is kept until the formatting thread collects it; later ones are
        // dropped.
        if (!error) error = std::current_exception();
        held.unlock();
      }
      held.lock();
      // Done only after the write, since lowering waiting is what gives the buffer back to the
      // formatting. next and waiting change together, so next + waiting keeps its value modulo
      // kBuffers and the formatting's current buffer stays the same one.
      next = (next + 1) % kBuffers;
      --waiting;
      taken.notify_all();
    }
  }

  // Waits until everything handed over is written; rethrows what a write threw.
  void drain() {
    std::unique_lock<std::mutex> held(lock);
    taken.wait(held, [&] { return waiting == 0; });
    // The exchange clears the stored exception, so it is thrown once and not again by the next
    // call.
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }
};

OutputBuffer::OutputBuffer(platform::ByteSink& sink)
    : sink_(sink), first_(std::make_unique<char[]>(kSize)), data_(first_.get()) {}

// Ends the thread after it has written what was handed over. Text still in the current buffer is
// not written here; flush() must have been called for that. The join must come before the members
// go, because the thread uses this object and its sink.
OutputBuffer::~OutputBuffer() {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> held(writer_->lock);
    writer_->stop = true;
  }
  writer_->handed.notify_all();
  writer_->thread.join();
}

// Sends bytes to the sink unless an earlier write failed; a failure is final. Called by either
// thread, but not by both at once: once a writer exists, the formatting thread calls it only after
// drain().
void OutputBuffer::write(std::string_view bytes) {
  if (!bytes.empty() && !failed() && !sink_.write(bytes)) failed_ = true;
}

// Passes the filled part of the current buffer on and leaves an empty one in data_. The first full
// buffer is written directly, so short outputs never start a thread; the second starts it. If that
// fails, fullBuffers_ stays at 2 or more and the next call tries again.
void OutputBuffer::handOver() {
  if (used_ == 0) return;
  if (!writer_ && ++fullBuffers_ >= 2) {
    // A long output: the writing goes to a thread of its own from here on.
    // Without the memory or a thread for it, it stays on this one.
    try {
      auto writer = std::make_unique<Writer>();
      for (int b = 1; b < Writer::kBuffers; ++b) writer->buffers[b] = std::make_unique<char[]>(kSize);
      {
        const platform::SignalsHeldBack quiet;
        // The thread gets the Writer's plain address, which stays valid when the unique_ptr is
        // later moved into writer_. It starts after the allocations, so running out of memory
        // there leaves no thread to stop, and first_ is still in place.
        writer->thread = std::thread([this, w = writer.get()] { w->run(*this); });
      }
      const std::lock_guard<std::mutex> held(writer->lock);
      // Moving the pointer leaves the characters where they are, so data_ still points at them.
      // With next and waiting both 0, index 0 is the buffer about to be handed over.
      writer->buffers[0] = std::move(first_);  // data_, handed over first
      writer_ = std::move(writer);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
  }
  if (!writer_) {
    write(std::string_view(data_, used_));
    used_ = 0;
    return;
  }
  Writer& w = *writer_;
  std::unique_lock<std::mutex> held(w.lock);
  // This is the buffer data_ points to. With next 2 and waiting 1 it is buffer 3; once waiting is
  // 2, the next one to fill is (2 + 2) % 4 = 0.
  const int b = (w.next + w.waiting) % Writer::kBuffers;
  w.sizes[b] = used_;
  ++w.waiting;
  w.handed.notify_one();
  // At most three buffers may wait while one is filled. With four waiting, the index below would
  // come round to next, the buffer the thread may be writing.
  w.taken.wait(held, [&] { return w.waiting < Writer::kBuffers; });
  data_ = w.buffers[(w.next + w.waiting) % Writer::kBuffers].get();
  used_ = 0;
  // Thrown last, when data_ and used_ already describe an empty buffer, so the object stays
  // consistent for the caller that catches it.
  if (w.error) std::rethrow_exception(std::exchange(w.error, nullptr));
}

// Takes text through an emptied buffer, or past the buffers when it is longer than one. The
// pending text is handed over first so that the order of the output is kept.
void OutputBuffer::longText(std::string_view s) {
  handOver();
  if (s.size() <= kSize) {
    std::memcpy(data_, s.data(), s.size());
    used_ = s.size();
    return;
  }
  // The text goes to the sink from this thread, so the writer must be idle: otherwise two threads
  // would use the sink at once and earlier buffers could land after this text.
  if (writer_) writer_->drain();
  write(s);
}

// Writes out everything so far and returns false if any write has failed, also one long before.
// Without a writer it bypasses handOver(), so a flush does not count towards starting the thread.
// May rethrow what the sink threw on the writer thread.
bool OutputBuffer::flush() {
  if (writer_) {
    handOver();
    writer_->drain();
  } else {
    write(std::string_view(data_, used_));
    used_ = 0;
  }
  return !failed();
}

namespace {

constexpr std::size_t kTitleLength = 60;
constexpr std::size_t kNameColumn = 12;

// A name right-aligned in 12 characters.
void RightAligned(OutputBuffer& out, std::string_view name) {
  // The test also keeps the unsigned subtraction from wrapping. A name of 12 characters or more is
  // printed whole and pushes the columns after it to the right.
  if (name.size() < kNameColumn) out.blanks(kNameColumn - name.size());
  out.text(name);
}

// The start of a row of either well table: the name, then X and Y, under the
// tables' "Name of well" and "Location (ft.)".
void NameAndLocation(OutputBuffer& out, std::string_view name, double x, double y) {
  out.text(" ");
  RightAligned(out, name);
  out.text("  ");
  out.fixed(x, 10, 1);
  out.text("   ");
  out.fixed(y, 10, 1);
}

// One row of the header's tables: counted, and a page ended past 54 lines.
void CountTableRow(OutputBuffer& out, int& counter) {
  ++counter;
  PageBreak(out, counter);
}

void EndTable(OutputBuffer& out, int& counter) {
  if (counter > 50) {
    out.text(kFormFeedLine);
    counter = 0;
  }
}

// The results as the report prints them. The well lines are the bulk of a
// report, so their fixed text (name included) is made once per run.
class ReportOutput {
 public:
  static constexpr bool kPerWell = true;

  // Goes on from the header's line count. Well w has its text at index w - 1. stepDone is held by
  // reference and must outlive this object.
  ReportOutput(OutputBuffer& out, const WellField& field, int counter, const std::function<void(int)>& stepDone)
      : out_(out), counter_(counter), stepDone_(stepDone) {
    const int wells = std::min(field.pumpingWellCount, kMaxPumpingWells);
    wellLines_.reserve(static_cast<std::size_t>(wells));
    for (int w = 1; w <= wells; ++w) {
      const std::string& name = field.pumpingWell(w).name;
      std::string text = "               DrawDown caused by pumping well: ";
      if (name.size() < kNameColumn) text.append(kNameColumn - name.size(), ' ');
      text += name;
      text += " is: ";
      wellLines_.push_back(std::move(text));
    }
  }

  bool step(double time) {
    // Counted before the text, so that a form feed comes ahead of the line and not after it.
    count(1);
    out_.text("     Time into simulation: ");
    out_.fixed(time, 15, 5);
    out_.line(" Days.");
    nextWell_ = 0;
    return ok();
  }
  bool point(const ObservationPoint& point) {
    out_.text("          Drawdown at Observation point: ");
    out_.line(point.name);
    out_.text("          Location -- X:   ");
    out_.fixed(point.x, 10, 1);
    out_.text(" Ft., Y: ");
    out_.fixed(point.y, 10, 1);
    out_.line(" Ft.");
    // Counted after the two lines, so a form feed they bring about comes below them.
    count(2);
    nextWell_ = 0;
    return ok();
  }
  void invalid() {}
  bool well(const PumpingWell&, double s) {
    count(1);
    // The text is picked by position, not from the well passed in: the calls must come in list
    // order, once for each well, after point() has set nextWell_ back to 0.
    out_.text(wellLines_[nextWell_++]);
    out_.fixed(s, 12, 2);
    out_.line(" ft");
    return ok();
  }
  bool total(double s) {
    count(1);
    out_.text("            Total DrawDown in Confined Aquifer: ");
    out_.fixed(s, 20, 2);
    out_.line(" Ft.");
    return ok();
  }
  bool waterTable(const WaterTableResult& r) {
    // A dewatered aquifer gets an extra line; the drawdown line below is printed in both cases.
    if (r.dewatered) {
      count(1);
      out_.line("          Aquifer is dewatered");
    }
    count(1);
    out_.text("            Total Drawdown correct for water Table: ");
    out_.fixed(r.drawdown, 12, 2);
    out_.line(" Ft.");
    out_.lineEnd();
    return ok();
  }
  bool endPoint() {
    count(1);
    out_.lineEnd();
    return ok();
  }
  bool endStep() {
    // The blank line is counted without a page check; the next count() makes it.
    ++counter_;
    out_.lineEnd();
    if (stepDone_) stepDone_(++stepsDone_);
    return ok();
  }
  RunEnd stopped() const { return RunEnd::WriteFailed; }

 private:
  void count(int lines) {
    counter_ += lines;
    PageBreak(out_, counter_);
  }
  bool ok() const { return !out_.failed(); }

  OutputBuffer& out_;
  int counter_;
  std::vector<std::string> wellLines_;
  std::size_t nextWell_ = 0;
  const std::function<void(int)>& stepDone_;
  int stepsDone_ = 0;
};

// The value a file line shows: the total, or the water-table-corrected
// drawdown of an unconfined aquifer (the thickness when dewatered).
class FileOutput {
 public:
  static constexpr bool kPerWell = false;
  explicit FileOutput(OutputBuffer& out) : out_(out) {}
  void invalid() {}
  // Single wells do not appear in these files, so their values are ignored.
  bool well(const PumpingWell&, double) { return true; }
  bool total(double s) {
    value_ = s;
    return true;
  }
  // Overwrites the total, so for one point it must come after total() and before endPoint().
  bool waterTable(const WaterTableResult& r) {
    value_ = r.drawdown;
    return true;
  }
  bool endStep() { return !out_.failed(); }
  RunEnd stopped() const { return RunEnd::WriteFailed; }

 protected:
  OutputBuffer& out_;
  double value_ = 0;
};

// One line for each point: X, Y and the water level. point() keeps the location, and the line is
// written in endPoint(), when the value is final.
class XyzOutput : public FileOutput {
 public:
  XyzOutput(OutputBuffer& out, int elevation) : FileOutput(out), elevation_(elevation) {}
  bool step(double) { return true; }
  bool point(const ObservationPoint& point) {
    x_ = point.x;
    y_ = point.y;
    return true;
  }
  bool endPoint() {
    out_.fixed(x_, 10, 1);
    out_.text(" ");
    out_.fixed(y_, 10, 1);
    out_.text(" ");
    // The level is the elevation less the drawdown: 500 with a drawdown of 12.25 gives 487.75.
    out_.fixed(elevation_ - value_, 12, 2);
    out_.lineEnd();
    return !out_.failed();
  }

 private:
  double elevation_;
  double x_ = 0, y_ = 0;
};

// One line for each point and step: the time kept by step(), then the drawdown. The location is
// not written, which suits the single point WriteTimeDrawdownFile asks for.
class TimeDrawdownOutput : public FileOutput {
 public:
  using FileOutput::FileOutput;
  bool step(double time) {
    time_ = time;
    return true;
  }
  bool point(const ObservationPoint&) { return true; }
  bool endPoint() {
    out_.fixed(time_, 15, 5);
    out_.text(" ");
    out_.fixed(value_, 12, 2);
    out_.lineEnd();
    return !out_.failed();
  }

 private:
  double time_ = 0;
};

// Runs `write` on a staged file and commits it only on Completed; an invalid aquifer or a failed
// write aborts it. `error` is 0 on success and otherwise what the file reports.
template <class Write>
RunEnd Staged(const std::string& path, int& error, Write write) {
  platform::StagedFile file;
  error = 0;
  if (!file.open(path)) {
    error = file.error();
    return RunEnd::WriteFailed;
  }
  RunEnd end = write(file);
  // A failed commit becomes WriteFailed here, so it goes through the abort branch below as well.
  if (end == RunEnd::Completed && !file.commit()) end = RunEnd::WriteFailed;
  if (end != RunEnd::Completed) {
    // Read before abort(), so that the clean-up cannot affect the value reported.
    error = file.error();
    file.abort();
  }
  return end;
}

// Flushes in every case, then settles the result. InvalidAquifer outranks a write failure, because
// it tells about the data; a Completed run whose flush fails becomes WriteFailed.
RunEnd Finish(OutputBuffer& out, RunEnd end) {
  const bool flushed = out.flush();
  if (end == RunEnd::InvalidAquifer) return end;
  return flushed ? end : RunEnd::WriteFailed;
}

}  // namespace

// Call it with the coming lines already counted. A counter equal to kPageLines does not break yet;
// one above it does, and counting restarts at 0.
void PageBreak(OutputBuffer& out, int& lineCounter) {
  if (lineCounter > kPageLines) {
    out.text(kFormFeedLine);
    lineCounter = 0;
  }
}

// Writes all that precedes the results and returns the line count, which WriteReportBody needs to
// place its page breaks. It does not flush or report failure; the caller checks out.failed().
int WriteReportHeader(OutputBuffer& out, const WellField& field, std::string_view title, std::string_view dateText,
                      std::string_view timeText, const std::function<bool()>& keyPressed) {
  int counter = 16;
  out.lineEnd();
  out.lineEnd();
  // Centres the title in 80 columns: 60 characters get 10 blanks. A longer title than 80 gets
  // none, and the test keeps the unsigned subtraction from wrapping.
  if (title.size() < 80) out.blanks((80 - title.size()) / 2);
  out.line(title);
  out.lineEnd();
  out.lineEnd();
  out.text("Date: ");
  out.text(dateText);
  out.text("                                 Time: ");
  out.line(timeText);
  out.lineEnd();
  out.line("Aquifer Data:");
  out.line("=====================");
  const AquiferProperties& a = field.aquifer;
  if (field.aquiferType == AquiferType::Unconfined) {
    out.text("Hydraulic Conductivity  : ");
    out.fixed(a.conductivity, 20, 8);
    out.line(" GPD/sq ft");
    out.text("Specific Yield         : ");
    out.fixed(a.storage, 7, 6);
    out.lineEnd();
    out.text("Thickness of water table: ");
    out.fixed(a.thickness, 10, 1);
    out.line(" ft");
  } else {
    out.text("Transmissivity     : ");
    out.fixed(a.transmissivity, 20, 6);
    out.line(" GPD/ft");
    out.text("Storage Coiefficent: ");
    out.fixed(a.storage, 7, 6);
    out.lineEnd();
  }
  out.lineEnd();
  out.line("  Pumping well data:");
  out.line("=====================");
  out.lineEnd();
  out.line("  Name of well      Location (ft.)         Pumping Rate     Days of pumping");
  out.line("                    X            Y           (gpm)         before simulation");
  out.lineEnd();
  for (int w = 1; w <= std::min(field.pumpingWellCount, kMaxPumpingWells); ++w) {
    const PumpingWell& well = field.pumpingWell(w);
    NameAndLocation(out, well.name, well.x, well.y);
    out.text("   ");
    out.fixed(well.discharge, 10, 1);
    out.text("      ");
    out.fixed(well.daysBefore, 10, 1);
    out.lineEnd();
    CountTableRow(out, counter);
  }
  EndTable(out, counter);
  out.lineEnd();
  out.lineEnd();
  out.lineEnd();
  out.line("  Observation well data:");
  out.line("==========================");
  out.lineEnd();
  out.line("  Name of well      Location (ft.)");
  out.line("                    X            Y");
  out.lineEnd();
  // Three blank lines and the six lines of the heading above, added at once; the first table row
  // makes the page check.
  counter += 9;
  for (int p = 1; p <= std::min(field.observationPointCount, kMaxObservationPoints); ++p) {
    // A key press ends only this table; the rest of the header is still written. An empty function
    // means no check.
    if (keyPressed && keyPressed()) break;
    const ObservationPoint& point = field.observationPoint(p);
    NameAndLocation(out, point.name, point.x, point.y);
    out.lineEnd();
    CountTableRow(out, counter);
  }
  EndTable(out, counter);
  out.lineEnd();
  out.lineEnd();
  out.line("  Results:");
  out.line("=============");
  // The two blank lines and the two heading lines just written.
  counter += 4;
  return counter;
}

// Leaves the last text in the buffer: the caller must flush, as WriteReport does through Finish.
RunEnd WriteReportBody(OutputBuffer& out, const WellField& field, int lineCounter,
                       const std::function<void(int)>& stepDone) {
  ReportOutput report(out, field, lineCounter, stepDone);
  return RunDrawdown(field, WholeRun(field), report);
}

RunEnd WriteReport(const WellField& field, std::string_view title, const platform::ClockTime& printed,
                   platform::ByteSink& sink, const std::function<void(int)>& stepDone) {
  OutputBuffer out(sink);
  const int counter =
      WriteReportHeader(out, field, title.substr(0, kTitleLength), DateText(printed), TimeText(printed));
  // The run is skipped when the header could not be written. A failure still held in the buffer
  // shows up later, in the body or in Finish.
  const RunEnd end = out.failed() ? RunEnd::WriteFailed : WriteReportBody(out, field, counter, stepDone);
  return Finish(out, end);
}

RunEnd WriteXyzFile(const WellField& field, int step, int elevation, platform::ByteSink& sink) {
  OutputBuffer out(sink);
  XyzOutput xyz(out, elevation);
  RunRange range = WholeRun(field);
  // Narrows the run to one step and leaves the range of points whole.
  range.firstStep = range.lastStep = step;
  if (step < 1 || step > field.stepCount) range.lastStep = 0;  // no such step: no lines
  return Finish(out, RunDrawdown(field, range, xyz));
}

RunEnd WriteTimeDrawdownFile(const WellField& field, int point, platform::ByteSink& sink) {
  OutputBuffer out(sink);
  TimeDrawdownOutput graph(out);
  RunRange range = WholeRun(field);
  // Must come before the next line, which overwrites range.lastPoint, here still the last point of
  // the whole run.
  if (point < 1 || point > range.lastPoint) range.lastStep = 0;  // no such point: no lines
  range.firstPoint = range.lastPoint = point;
  return Finish(out, RunDrawdown(field, range, graph));
}

// The lambda's sink argument selects the version above that writes to a sink; Staged adds the file
// handling.
RunEnd WriteReport(const WellField& field, std::string_view title, const platform::ClockTime& printed,
                   const std::string& path, int& error, const std::function<void(int)>& stepDone) {
  return Staged(path, error,
                [&](platform::ByteSink& sink) { return WriteReport(field, title, printed, sink, stepDone); });
}

RunEnd WriteXyzFile(const WellField& field, int step, int elevation, const std::string& path, int& error) {
  return Staged(path, error, [&](platform::ByteSink& sink) { return WriteXyzFile(field, step, elevation, sink); });
}

RunEnd WriteTimeDrawdownFile(const WellField& field, int point, const std::string& path, int& error) {
  return Staged(path, error, [&](platform::ByteSink& sink) { return WriteTimeDrawdownFile(field, point, sink); });
}

}  // namespace kelo
