#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "graphics/png.h"
#include "platform/batch_io.h"
#include "printer/print_preview.h"

namespace kelo::cli {

namespace {

// The printer bytes are read whole. A graph print-out is well below this
// and so are reports of ordinary well fields; the report of the largest
// field runs to gigabytes and is refused rather than read into memory.
constexpr std::size_t kMaxPrinterBytes = 256u << 20;

}  // namespace

int PreviewCommand(const PreviewOptions& options) {
  if (options.png == "-") {
    ReportError(options.png, "the preview writes one file a page; give a file name");
    return kExitUsage;
  }
  std::string error;
  const auto bytes = platform::ReadFileBytes(options.printerFile, kMaxPrinterBytes, error);
  if (!bytes) {
    ReportError(options.printerFile, error);
    return kExitFailure;
  }
  Progress progress("preview", static_cast<long long>(bytes->size()));
  int pages = 0;
  bool written = true;
  const auto notices = RenderPrinterBytes(*bytes, [&](const PreviewPage& page, int number) {
    const std::string name = PreviewPageName(options.png, number);
    const std::string png =
        graphics::EncodeMonochromePng(page.width, page.height, page.dots, kPreviewDotsPerInchX, kPreviewDotsPerInchY);
    std::string why;
    if (png.empty()) {
      why = "the picture could not be made";
    } else if (!platform::WriteOutput(name, png, why)) {
      // why is set
    } else {
      pages = number;
      progress.Update(static_cast<long long>(page.endOffset));
      return true;
    }
    progress.Finish();
    ReportError(name, why);
    written = false;
    return false;
  });
  progress.Finish();
  for (const auto& notice : notices) {
    ReportError(options.printerFile, "offset " + std::to_string(notice.offset) + ": " + notice.text);
  }
  if (!written) return kExitFailure;
  if (pages == 0) {
    ReportError(options.printerFile, "nothing in it prints on paper");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
