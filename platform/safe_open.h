// Opening files that may turn out not to be files. Every open here returns
// at once: a named pipe without a writer, a terminal or a device cannot hold
// the program up. A reader takes only a regular file and only up to a size
// no real file of its kind reaches; a writer takes a regular file or, where
// the caller allows it, a character device (a printer port).
#pragma once

#include <cstddef>
#include <string>

namespace kelo::platform {

// What became of a read.
enum class FileStatus {
  Ok,
  Missing,     // no such file
  NotRegular,  // a directory, named pipe, device or socket
  Unreadable,  // no permission, or a read error
  TooLarge,    // more than the limit the caller gave
};

// The limit for the program's own text files (menu, help, colours): far
// above any real one, low enough that a runaway file costs little.
inline constexpr std::size_t kTextFileLimit = std::size_t{4} << 20;

// Reads the regular file at `path` (symbolic links followed) whole into
// `content`, if it holds at most `maxBytes` bytes. On anything but Ok
// `content` is empty, and errno says why on Missing and Unreadable.
FileStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content);

// What is wrong when a read of `path` came back with `status` (and errno
// `error`), in the words every file message uses: the system's text ("No
// such file or directory", "Is a directory"), "Not a regular file", or
// "Too large to read (more than 8 MB)" for a file over `maxBytes`.
std::string ReadFailureText(const std::string& path, FileStatus status, int error, std::size_t maxBytes);

// Opens `path` for writing at its end, creating it (mode 0644 less the
// umask) when missing. Refuses, and returns -1, what is neither a regular
// file nor, with `allowCharacterDevice`, a character device; a named pipe is
// refused without waiting for a reader. The descriptor is blocking once
// open and closed on exec.
int OpenForAppending(const std::string& path, bool allowCharacterDevice);

}  // namespace kelo::platform
