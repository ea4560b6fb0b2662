/*
 * Shows a percentage bar on one terminal line, redrawn in place. Update draws only when the whole
 * percentage changes and the delay has passed, so short runs show nothing; Finish wipes the line
 * and must come before other messages.
 */
#include "cli/progress.h"

#include <algorithm>

#include "platform/batch_io.h"

namespace kelo::cli {

Progress::Progress(std::string label, long long total)
    : Progress(std::move(label), total, platform::StandardErrorIsTerminal(), stderr,
               platform::StandardErrorIsTerminal() ? platform::StandardErrorColumns() : 80) {}

Progress::Progress(std::string label, long long total, bool enabled, std::FILE* stream, int columns,
                   std::chrono::milliseconds delay)
    : label_(std::move(label)),
      total_(std::max(total, 1LL)),
      enabled_(enabled),
      stream_(stream),
      columns_(std::clamp(columns, 20, 200)),
      delay_(delay),
      start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() { Finish(); }

void Progress::Update(long long done) {
  if (!enabled_) return;
  // The total is at least 1, so the division holds even for empty work. 37 of 150 gives 24.
  const int percent = static_cast<int>(std::clamp(done, 0LL, total_) * 100 / total_);
  if (percent == lastPercent_) return;
  // Returns before lastPercent_ is stored, so the same percentage can still be drawn once the
  // delay is over.
  if (!shown_ && std::chrono::steady_clock::now() - start_ < delay_) return;
  lastPercent_ = percent;
  shown_ = true;
  // "label [#####.....]  42%", fitted to the terminal.
  const int width = std::max(10, columns_ - static_cast<int>(label_.size()) - 10);
  // At 80 columns the label "grid" leaves a width of 66; 42% fills 27 of it.
  const int filled = width * percent / 100;
  std::string line = "\r" + label_ + " [";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(width - filled), '.');
  char tail[16];
  std::snprintf(tail, sizeof tail, "] %3d%%", percent);
  line += tail;
  std::fputs(line.c_str(), stream_);
  std::fflush(stream_);
}

void Progress::Finish() {
  if (!shown_) return;
  // Makes a second call, such as the destructor's, do nothing.
  shown_ = false;
  // Clear the line so that the next message starts on a clean one.
  std::string blank = "\r";
  // One column short, so that the cursor does not wrap to the next line.
  blank.append(static_cast<std::size_t>(columns_ - 1), ' ');
  blank += "\r";
  std::fputs(blank.c_str(), stream_);
  std::fflush(stream_);
}

}  // namespace kelo::cli
