// Directories, drives and whole-file reads for the file picker and the
// project files: listing a directory, deleting a file, the WSL-style drives
// under /mnt/X, a case-blind look-up of a typed name, and reading a file of
// bounded size without ever blocking on a device or a pipe.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::platform {

struct DirectoryEntry {
  std::string name;
  bool isDirectory;
};

// Every entry of `path` but "." and ".." (symbolic links followed; an entry
// that is neither a directory nor a regular file reads as a file whose kind
// the caller can check with IsRegularFile). nullopt when the directory
// cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// Removes a file; never a directory, not even an empty one. False when
// nothing was removed.
bool DeleteFile(const std::string& path);

// Drives as on Windows' Linux subsystem: a path under /mnt/X (X a single
// letter) lies on drive X, upper-cased; every other path on the root drive
// '/'.
char DriveOfPath(const std::string& path);
char CurrentDrive();
// Changes to the root of drive `letter` (either case, or '/'): /mnt/x, which
// must exist. False, with nothing changed, otherwise.
bool ChangeDrive(char letter);

// `path` as it stands when anything is there or when its directory holds no
// regular file of that name in another letter case; otherwise the path of
// the one such file (with several, the first in byte order). The directory
// part is kept as typed.
std::string ResolveNameIgnoringCase(const std::string& path);

// A file name (UTF-8 on this system) as code page 437 text, one cell a
// character, cut to maxCharacters characters. Characters without a code
// page 437 form, and bytes that are not UTF-8, show as '?'.
std::string NameForDisplay(std::string_view name, std::size_t maxCharacters);

// Can the file be opened for reading? (A directory can.) Opens without
// blocking, so a named pipe answers at once.
bool CanOpenForReading(const std::string& path);

enum class ReadResult { Done, CannotOpen, TooLarge, ReadFailed };
// Reads a regular file whole into `content`, refusing one larger than
// maxBytes. Anything but a regular file (a directory, a pipe, a device)
// cannot be opened. Never blocks.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& content);

}  // namespace kelo::platform
