/*
 * Runs the full-screen program on a console local to the one function here, and turns its
 * exceptions into messages and exit codes.
 */
#include "cli/full_screen.h"

#include <cstdio>
#include <exception>
#include <new>

#include "app/app.h"
#include "cli/cli.h"
#include "cli/report.h"
#include "platform/input_error.h"
#include "platform/terminal_console.h"

namespace kelo::cli {

int RunFullScreen(const WellField* project) {
  using kelo::platform::TerminalConsole;
  // Tested before the console is constructed, so a refusal installs nothing.
  if (!TerminalConsole::HaveTerminal()) {
    ReportError(
        "Kelo is a full-screen program; start it in a terminal "
        "(standard input and output must be a terminal).");
    return kExitFailure;
  }
  TerminalConsole console;
  platform::InstallConsole(console);
  try {
    int code = RunKelo(project);
    console.closeDisplay();
    return code;
  } catch (const platform::InputError& e) {
    // Closed before printing, so that the message lands on the terminal given back.
    console.closeDisplay();
    std::fprintf(stderr, "%s\n", platform::DescribeInputError(e).c_str());
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // This handler must precede that of std::exception, the base class, which would otherwise take
    // std::bad_alloc.
    console.closeDisplay();
    ReportError("out of memory");
    return kExitInternal;
  } catch (const std::exception& e) {
    console.closeDisplay();
    ReportError(e.what());
    return kExitInternal;
  }
}

}  // namespace kelo::cli
