/*
 * Feeds TextReader from strings and files and checks how it reads numbers, characters and lines in
 * turn from one shared position. Number reads skip blanks and line ends before the token and stop
 * right after it, so the rest of the line is left for readLine() or skipLine(). The end of the
 * data is no failure, while a malformed token is: readInteger() and readReal() throw InputError,
 * and the try forms return false. The last test also covers which paths may be opened for reading
 * and appending.
 */
#include "platform/text_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/input_error.h"
#include "support/test_support.h"

namespace kelo::platform {
namespace {

TEST(TextReader, ReadsNumbersFreeFormatAcrossLinesAndLineEndStyles) {
  for (const char* eol : {"\r\n", "\n"}) {
    TextReader r;
    // The empty line between -7 and +3 has to be passed over like blanks; 2.5e1, .5 and 7. cover
    // an exponent and a point with no digit on one side.
    r.openText("t", std::string(" 12\t-7") + eol + eol + "  +3 2.5e1" + eol + ".5 -0.25 7." + eol);
    EXPECT_EQ(r.readInteger(), 12);
    EXPECT_EQ(r.readInteger(), -7);
    EXPECT_EQ(r.readInteger(), 3);
    EXPECT_DOUBLE_EQ(r.readReal(), 25.0);
    EXPECT_DOUBLE_EQ(r.readReal(), 0.5);
    EXPECT_DOUBLE_EQ(r.readReal(), -0.25);
    EXPECT_DOUBLE_EQ(r.readReal(), 7.0);
    EXPECT_FALSE(r.atEnd()) << "the last line end is still ahead";
    r.skipLine();
    EXPECT_TRUE(r.atEnd());
  }
}

TEST(TextReader, NumberAtEndOfFileReadsZeroWithoutFailure) {
  TextReader r;
  // The byte 0x1A ends the text, so 99 is never read. The literal is split because the escape
  // would otherwise take the two nines as hex digits.
  r.openText("t", "5 \r\n  \r\n\x1a" "99");
  EXPECT_EQ(r.readInteger(), 5);
  EXPECT_FALSE(r.atEnd());
  EXPECT_EQ(r.readInteger(), 0) << "only blanks and line ends before the end-of-file mark";
  EXPECT_TRUE(r.atEnd());
  // Starts at 1 so that the 0 below shows the call stored a value.
  double d = 1;
  EXPECT_TRUE(r.tryReadReal(d));
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(r.readChar(), kEndOfFileMark);

  TextReader empty;
  empty.openText("e", "");
  EXPECT_TRUE(empty.atEnd());
  EXPECT_TRUE(empty.atLineEnd());
  EXPECT_EQ(empty.readReal(), 0.0);
  empty.skipLine();  // no failure at the end
}

// The whole token has to be a number: 12.5 read as an integer fails instead of giving 12. Forms
// that strtod takes, such as inf, nan and 0x10, are refused too.
TEST(TextReader, TokenThatIsNoNumberFails) {
  struct Case {
    const char* text;
    bool integerOk, realOk;
  } cases[] = {
      {"12", true, true},    {"12.5", false, true}, {"abc", false, false}, {"12x", false, false},
      {"-", false, false},   {"1e", false, false},  {"inf", false, false}, {"nan", false, false},
      {"0x10", false, false}, {"1,5", false, false}, {"--1", false, false}, {"1e-3", false, true},
  };
  for (const Case& c : cases) {
    TextReader r;
    r.openText("t", c.text);
    std::int64_t i = 0;
    EXPECT_EQ(r.tryReadInteger(i), c.integerOk) << c.text;
    r.openText("t", c.text);
    double d = 0;
    EXPECT_EQ(r.tryReadReal(d), c.realOk) << c.text;
  }
}

TEST(TextReader, FailureThrowsInputErrorWithFileOperationNumberAndPlace) {
  TextReader r;
  r.openText("colors.sys", "1 2\r\n  x3 4\r\n");
  EXPECT_EQ(r.readInteger(), 1);
  EXPECT_EQ(r.readInteger(), 2);
  try {
    r.readInteger();
    FAIL() << "no InputError";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file, "colors.sys");
    EXPECT_EQ(e.operation, "read integer");
    EXPECT_EQ(e.errorNumber, kErrorInvalidNumericFormat);
    // Lines and columns count from 1, and the place is the start of the token: x3 follows two
    // blanks.
    EXPECT_EQ(e.place, "line 2, column 3");
    EXPECT_EQ(DescribeInputError(e),
              "kelo: input error in colors.sys: read integer failed, error 106 at line 2, column 3");
  }
  // The try-form reports the same place and lets the caller go on.
  r.openText("g.dat", "1.0 2.0\nword\n");
  double d = 0;
  EXPECT_TRUE(r.tryReadReal(d));
  EXPECT_TRUE(r.tryReadReal(d));
  EXPECT_FALSE(r.tryReadReal(d));
  EXPECT_EQ(r.failurePlace(), "line 2, column 1");
  EXPECT_THROW(
      {
        r.openText("g.dat", "bad");
        r.readReal();
      },
      InputError);
}

TEST(TextReader, LinesAreCutAndTheRestSkipped) {
  TextReader r;
  r.openText("t", "abcdefgh\r\n\r\nxy\nlast");
  // Takes abc and drops defgh with the line end, so the next call finds the empty second line.
  EXPECT_EQ(r.readLine(3), "abc");
  EXPECT_EQ(r.readLine(3), "");
  EXPECT_EQ(r.readText(10), "xy");
  EXPECT_TRUE(r.atLineEnd());
  EXPECT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.line(), 4);
  EXPECT_EQ(r.column(), 1);
  EXPECT_EQ(r.readLine(80), "last");
  EXPECT_TRUE(r.atEnd());
}

TEST(TextReader, NumberStopsBeforeTheRestOfItsLine) {
  // The help viewer's first line: four numbers, then the title with its blank.
  TextReader r;
  r.openText("h", "5 3 75 22 Help on Menus\r\ntext");
  for (int expected : {5, 3, 75, 22}) EXPECT_EQ(r.readInteger(), expected);
  EXPECT_EQ(r.readLine(80), " Help on Menus");
  EXPECT_EQ(r.readLine(80), "text");
}

TEST(TextReader, OpensFilesAndReportsMissingOnes) {
  test::TempDir dir;
  dir.write("a.txt", "42\r\n");
  TextReader r;
  EXPECT_FALSE(r.open((dir.path() / "missing.txt").string()));
  EXPECT_FALSE(r.isOpen());
  ASSERT_TRUE(r.open((dir.path() / "a.txt").string()));
  EXPECT_EQ(r.fileName(), (dir.path() / "a.txt").string());
  EXPECT_EQ(r.readInteger(), 42);
}

// Named pipes, devices and directories are refused at once, without waiting
// for a writer or reading without end, and so is a file over the limit.
TEST(TextReader, RefusesWhatIsNotARegularFileWithoutWaiting) {
  test::TempDir dir;
  const std::string fifo = (dir.path() / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");
  std::filesystem::create_directory(dir.path() / "folder");
  // Exactly 1000 bytes: a limit of 999 refuses the file and a limit of 1000 takes it.
  dir.write("big", std::string(1000, '7'));
  alarm(10);  // a blocking open would hang here for good
  struct Case {
    std::string name;
    std::size_t limit;
    FileStatus status;
  } cases[] = {
      {"pipe", kTextFileLimit, FileStatus::NotRegular}, {"zero", kTextFileLimit, FileStatus::NotRegular},
      {"folder", kTextFileLimit, FileStatus::NotRegular}, {"big", 999, FileStatus::TooLarge},
      {"missing", kTextFileLimit, FileStatus::Missing},   {"big", 1000, FileStatus::Ok},
  };
  for (const Case& c : cases) {
    TextReader r;
    EXPECT_EQ(r.open((dir.path() / c.name).string(), c.limit), c.status == FileStatus::Ok) << c.name;
    EXPECT_EQ(r.openStatus(), c.status) << c.name;
  }

  // Writing: a pipe without a reader and a directory are refused; a
  // character device only where the caller allows one.
  EXPECT_EQ(OpenForAppending(fifo, true), -1);
  EXPECT_EQ(OpenForAppending((dir.path() / "folder").string(), true), -1);
  EXPECT_EQ(OpenForAppending("/dev/null", false), -1);
  // The device is allowed this time, and the file new does not exist yet, so the call has to make
  // it.
  for (const std::string& path : {std::string("/dev/null"), (dir.path() / "new").string()}) {
    const int fd = OpenForAppending(path, true);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking once open";
    close(fd);
  }
  // Without this the pending alarm would end the test program during a later test.
  alarm(0);
}

}  // namespace
}  // namespace kelo::platform
