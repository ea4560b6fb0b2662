// The printer channel and the date and time texts of printed headers.
//
// The printer on the first parallel port is a spool file, kelo.prn in the
// start directory, opened once at start-up for appending in binary mode:
// every byte written reaches it unchanged and in the order written (print it
// raw, e.g. `lp -o raw kelo.prn`). A spool file that cannot be opened is
// not an error at start-up; every write to it fails later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/spool_file.h"
#include "platform/system.h"

namespace kelo {

class PrinterDevice {
 public:
  // Opens (creating when needed) the file at `path` for appending; any file
  // open before is closed. False when it cannot be opened.
  bool open(const std::string& path) { return file_.open(path); }
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }
  // Opens again the file last given to open() when its path no longer
  // names the open file (a spool file that could not be opened at start-up
  // may be there by now; one moved away or removed, as after `lp` and `mv`,
  // is made anew); true when it is open on the path now.
  bool reopen() { return file_.reopen(); }
  // The file last given to open(), and the errno of its last failed open
  // or write (0 when none failed).
  const std::string& path() const { return file_.path(); }
  int error() const { return file_.error(); }

  // Each write goes straight to the file; false when it did not take all
  // the bytes (the printer does not take data).
  bool write(std::string_view bytes) { return file_.write(bytes); }
  bool write(std::uint8_t byte);
  // `text` followed by carriage return and line feed.
  bool writeLine(std::string_view text);

 private:
  platform::SpoolFile file_;
};

// Opens `printer` on kelo.prn in `startDirectory` (the empty text is the
// root). Reports nothing.
void OpenPrinterDevice(PrinterDevice& printer, const std::string& startDirectory);

// DD-Mon-YYYY, e.g. "09-Feb-1994".
std::string DateText(const platform::ClockTime& time);
// HH:MM:SS.hh, e.g. "14:30:05.07".
std::string TimeText(const platform::ClockTime& time);

// The same for the system clock now.
inline std::string DateText() { return DateText(platform::Now()); }
inline std::string TimeText() { return TimeText(platform::Now()); }

}  // namespace kelo
