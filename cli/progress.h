// A progress bar on standard error for batch commands that take longer than
// a moment: shown only when standard error is a terminal, and only once the
// work has run for half a second; removed again when the work is done.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace kelo::cli {

class Progress {
 public:
  // `total` units of work, labelled (e.g. "grid"). `enabled` false shows
  // nothing; by default it is whether standard error is a terminal.
  Progress(std::string label, long long total);
  Progress(std::string label, long long total, bool enabled, std::FILE* stream, int columns,
           std::chrono::milliseconds delay = std::chrono::milliseconds(500));
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` units finished. Cheap when nothing needs redrawing.
  void Update(long long done);
  // Removes the bar (also done by the destructor).
  void Finish();

 private:
  std::string label_;
  long long total_;
  bool enabled_;
  std::FILE* stream_;
  int columns_;
  bool shown_ = false;
  int lastPercent_ = -1;
  std::chrono::milliseconds delay_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace kelo::cli
