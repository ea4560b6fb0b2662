/*
 * Adds single-byte and whole-line writes on top of the printer's plain byte write, and turns a
 * clock time into the date and time texts of headers.
 */
#include "printer/printer.h"

#include <array>
#include <cstdio>

namespace kelo {

bool PrinterDevice::write(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  // The length is given, so a zero byte is written like the others.
  return write(std::string_view(&c, 1));
}

bool PrinterDevice::writeLine(std::string_view text) {
  // Text and line end are joined first, so that they go out in one write with one result.
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  return write(line);
}

void OpenPrinterDevice(PrinterDevice& printer, const std::string& startDirectory) {
  // The root start directory is kept as the empty text, so this is "/kelo.prn" there.
  printer.open(platform::JoinPath(startDirectory, "kelo.prn"));
}

std::string DateText(const platform::ClockTime& time) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1 to 12 becomes January, which keeps the table index within 0 to 11.
  const int month = time.month >= 1 && time.month <= 12 ? time.month : 1;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%d", time.day, kMonths[static_cast<std::size_t>(month - 1)], time.year);
  return text;
}

std::string TimeText(const platform::ClockTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hour, time.minute, time.second, time.hundredths);
  return text;
}

}  // namespace kelo
