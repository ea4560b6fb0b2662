#include "project/project.h"

#include <string>

#include "platform/cp437.h"
#include "platform/safe_open.h"
#include "platform/staged_file.h"
#include "project/project_file.h"
#include "screen/file_picker.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "wellfield/wellfield.h"

namespace kelo {

namespace {

constexpr int kMessageWidth = 78;  // inside a box of columns 1 to 80

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "ERROR! <file> ... <press return>", within one box row when it can be: the
// file's name without its directories when the whole path makes it too
// long. A text longer than the row still is whole (the box grows). Names are
// shown by character, as the listing shows them.
std::string ErrorText(const std::string& fullPath, const std::string& what) {
  constexpr std::string_view kStart = "ERROR! ";
  constexpr std::string_view kEnd = " <press return>";
  const std::string path = platform::Cp437FromUtf8(fullPath, fullPath.size());
  std::string text;
  for (const std::string& name : {path, BaseName(path)}) {
    text = std::string(kStart) + name + " " + what + std::string(kEnd);
    if (text.size() <= kMessageWidth) break;
  }
  return text;
}

// The status box at the bottom of the screen while a file is read or written.
class StatusBox {
 public:
  explicit StatusBox(std::string_view text)
      : window_(FrameStyle::SingleFrame, Attr(SystemStatusBox), Attr(SystemStatusText), "", 1, 23, 80, 25) {
    WriteLine({1, kCentred}, Attr(SystemStatusText), text);
  }
  void close() { window_.close(); }

 private:
  ScopedWindow window_;
};

// Asks for a project file's name, picked into the field's file name (blank
// while the picker is up). `remembered` gets the name it had before; on a
// cancel that name is put back and the answer is false.
bool PickProjectName(WellField& f, std::string& remembered, const std::string& startDirectory) {
  remembered = f.mainFileName;
  f.mainFileName.clear();
  const bool picked = PickFile("kel", false, startDirectory, f.mainFileName);
  if (!picked) f.mainFileName = remembered;
  return picked;
}

void Save(WellField& f, const std::string& startDirectory) {
  std::string remembered;
  if (!PickProjectName(f, remembered, startDirectory)) return;
  const std::string path = f.mainFileName;
  // An existing file is asked about, readable or not; a directory of that
  // name is no file to overwrite and fails below.
  if (platform::RegularFileExists(path)) {
    if (!AskYesNo(1, 11, 80, 13, " This File already exists.  Overwrite it (Y/N)? ")) {
      f.mainFileName = "None";
      return;
    }
  }
  StatusBox status("Saving File");
  int error = 0;
  const ProjectWrite result = WriteProjectFile(path, f, error);
  status.close();
  if (result == ProjectWrite::NotCreated) {
    MessageBox(1, 11, 80, 13, "File not found or invalid path - Press any key");
    f.mainFileName = "none";
  } else if (result == ProjectWrite::NotWritten) {
    // The old file is still in place, whole.
    MessageBox(1, 11, 80, 13, ErrorText(path, "not saved: " + platform::ErrorText(error) + "."));
    f.mainFileName = "none";
  }
}

void Load(WellField& f, const std::string& startDirectory) {
  std::string remembered;
  if (!PickProjectName(f, remembered, startDirectory)) return;
  const std::string path = f.mainFileName;
  std::string bytes;
  const platform::FileStatus read = platform::ReadRegularFile(path, kMaxProjectFileBytes, bytes);
  if (read != platform::FileStatus::Ok && read != platform::FileStatus::TooLarge) {
    NoticeBox(1, 11, 80, 13,
              " File does not exist: " + platform::Cp437FromUtf8(path, path.size()) + "  <press return> ");
    f.mainFileName = remembered;
    return;
  }
  StatusBox status("Loading File");
  std::string refusal;
  if (read == platform::FileStatus::TooLarge) {
    refusal = ErrorText(path, "not loaded: " + platform::ReadFailureText(path, read, 0, kMaxProjectFileBytes) + ".");
  } else {
    f.mainFileName = remembered;  // as it stays on a refusal
    if (const auto error = ParseProjectFile(bytes, f)) {
      refusal = error->line == 1 ? "ERROR! File is not a Kelo program data file. <press return>"
                                 : ErrorText(path, "line " + std::to_string(error->line) + ": " + error->message + ".");
    }
  }
  if (!refusal.empty()) {
    MessageBox(1, 11, 80, 13, refusal);
    f.mainFileName = remembered;
  } else {
    f.mainFileName = path;
  }
}

}  // namespace

void SaveProject(WellField& field, const std::string& startDirectory) {
  Save(field, startDirectory);
  SetCursorVisible(false);
}

void LoadProject(WellField& field, const std::string& startDirectory) {
  Load(field, startDirectory);
  SetCursorVisible(false);
}

}  // namespace kelo
