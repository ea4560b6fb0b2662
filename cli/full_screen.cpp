#include "cli/full_screen.h"

#include <cstdio>
#include <exception>
#include <new>

#include "app/app.h"
#include "platform/input_error.h"
#include "platform/terminal_console.h"

namespace kelo::cli {

int RunFullScreen(const WellField* project) {
  using kelo::platform::TerminalConsole;
  if (!TerminalConsole::HaveTerminal()) {
    std::fputs(
        "kelo: Kelo is a full-screen program; start it in a terminal "
        "(standard input and output must be a terminal).\n",
        stderr);
    return 1;
  }
  TerminalConsole console;
  platform::setConsole(console);
  try {
    int code = RunKelo(project);
    console.closeDisplay();
    return code;
  } catch (const platform::InputError& e) {
    console.closeDisplay();
    std::fprintf(stderr, "%s\n", platform::DescribeInputError(e).c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    console.closeDisplay();
    std::fputs("kelo: out of memory\n", stderr);
    return 3;
  } catch (const std::exception& e) {
    console.closeDisplay();
    std::fprintf(stderr, "kelo: %s\n", e.what());
    return 3;
  }
}

}  // namespace kelo::cli
