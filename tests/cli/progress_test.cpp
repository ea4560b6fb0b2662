/*
 * Checks the exact bytes Progress writes, with a temporary file as the terminal. Each Progress
 * must be destroyed before Written reads the file, because its destructor clears the bar.
 */
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kelo::cli {
namespace {

std::string Written(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(ProgressTest, ABarOnATerminalThatIsClearedAtTheEnd) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Progress p("grid", 200, true, f, 30, std::chrono::milliseconds(0));
    p.Update(100);
    p.Update(101);  // the same percentage: not drawn again
    p.Update(200);
  }
  // A width of 30 gives 29 blanks, enough to cover the bar's 28 characters.
  const std::string blank = "\r" + std::string(29, ' ') + "\r";
  EXPECT_EQ(Written(f), "\rgrid [########........]  50%\rgrid [################] 100%" + blank);
  std::fclose(f);
}

TEST(ProgressTest, NothingWhenDisabledOrQuick) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Progress off("grid", 10, false, f, 80, std::chrono::milliseconds(0));
    off.Update(5);
    // The hour of delay cannot pass here, so even an enabled bar stays undrawn.
    Progress quick("grid", 10, true, f, 80, std::chrono::hours(1));
    quick.Update(5);
  }
  EXPECT_EQ(Written(f), "");
  std::fclose(f);
}

}  // namespace
}  // namespace kelo::cli
