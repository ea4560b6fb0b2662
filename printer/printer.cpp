#include "printer/printer.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/safe_open.h"

namespace kelo {

PrinterDevice printerDevice;

PrinterDevice::~PrinterDevice() { close(); }

bool PrinterDevice::open(const std::string& path) {
  close();
  // The spool is a file or a printer port; a named pipe would hold the
  // program up until something reads it.
  fd_ = platform::OpenForAppending(path, true);
  return fd_ >= 0;
}

void PrinterDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool PrinterDevice::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PrinterDevice::write(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return write(std::string_view(&c, 1));
}

bool PrinterDevice::writeLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  return write(line);
}

void OpenPrinterDevice(const std::string& startDirectory) {
  // The root start directory is kept as the empty text, so this is "/kelo.prn" there.
  printerDevice.open(platform::JoinPath(startDirectory, "kelo.prn"));
}

std::string DateText(const platform::ClockTime& time) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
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
