/*
 * Checks the printer device against a real spool file in a temporary directory, and the date and
 * time texts apart from it. OpenPrinterDevice is given a directory, and the bytes sent with write
 * and writeLine are then read back from kelo.prn there. The file is read while the device is still
 * open, so a write must have reached it by the time the call returns. Failure shows as false from
 * the write calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer/printer.h"
#include "support/test_support.h"

namespace kelo::test {
namespace {

TEST(PrinterDevice, BytesReachTheSpoolFileUnchangedInOrderAndAppended) {
  TempDir dir;
  PrinterDevice printerDevice;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);

  OpenPrinterDevice(printerDevice, dir.path().string());
  ASSERT_TRUE(printerDevice.isOpen());
  EXPECT_TRUE(printerDevice.write("\x1b@"));
  EXPECT_TRUE(printerDevice.writeLine("Date: 09-Feb-1994"));
  EXPECT_TRUE(printerDevice.write(all));
  for (std::uint8_t b : {27, 76, 128, 2, 0, 255, 10}) EXPECT_TRUE(printerDevice.write(b));
  // The NUL is added as a one-character string because a literal turned into std::string ends at
  // its first NUL, which would cut off what follows.
  const std::string first = std::string("\x1b@") + "Date: 09-Feb-1994\r\n" + all + "\x1bL\x80\x02" + std::string(1, '\0') +
                            "\xff\n";
  EXPECT_EQ(dir.read("kelo.prn"), first);

  // A second start-up appends to what is there.
  OpenPrinterDevice(printerDevice, dir.path().string());
  // The device was not closed before this second open.
  EXPECT_TRUE(printerDevice.write("\x0c"));
  EXPECT_EQ(dir.read("kelo.prn"), first + "\x0c");
  printerDevice.close();
}

TEST(PrinterDevice, WritesFailWhenTheSpoolFileCannotBeOpenedOrTakesNoData) {
  TempDir dir;
  PrinterDevice printerDevice;
  OpenPrinterDevice(printerDevice, (dir.path() / "missing").string());  // reports nothing
  EXPECT_FALSE(printerDevice.isOpen());
  EXPECT_FALSE(printerDevice.write("\x1b@"));
  EXPECT_FALSE(printerDevice.write(std::uint8_t{27}));
  EXPECT_FALSE(printerDevice.writeLine("text"));

  PrinterDevice full;
  // The open succeeds here and only writing fails, so a false result needs the data pushed out
  // within the call.
  ASSERT_TRUE(full.open("/dev/full"));
  EXPECT_FALSE(full.write("\x1b@"));
}

TEST(PrintedHeaderTexts, DateAndTimeForms) {
  struct Case {
    platform::ClockTime time;
    const char* date;
    const char* clock;
  };
  const Case cases[] = {
      {{1994, 2, 9, 14, 30, 5, 7}, "09-Feb-1994", "14:30:05.07"},
      {{2024, 12, 1, 9, 5, 3, 50}, "01-Dec-2024", "09:05:03.50"},
      {{2000, 1, 31, 0, 0, 0, 0}, "31-Jan-2000", "00:00:00.00"},
      {{1999, 7, 4, 23, 59, 59, 99}, "04-Jul-1999", "23:59:59.99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateText(c.time), c.date);
    EXPECT_EQ(TimeText(c.time), c.clock);
  }
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(DateText({2001, m, 15, 0, 0, 0, 0}).substr(3, 3), months[m - 1]);
}

}  // namespace
}  // namespace kelo::test
