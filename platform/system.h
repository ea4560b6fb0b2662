// Operating-system services: directories and drives, data file look-up, the
// free-memory figure and the clock.
#pragma once

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

namespace kelo::platform {

// The current directory, with "/" for the root kept as the empty text.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

// Joins a directory and a name the way the program joins them with "\":
// "dir" + "/" + "name" (an empty directory stands for the root).
std::string JoinPath(const std::string& directory, const std::string& name);

// Finds `name` in `directory`: the exact name, or else the one entry whose
// name matches it regardless of letter case. Empty when absent.
std::optional<std::string> FindFileInDirectory(const std::string& directory, const std::string& name);

// One entry of a directory listing.
enum class EntryKind { Directory, RegularFile };
struct DirectoryEntry {
  std::string name;  // the name in the directory, without the path
  EntryKind kind;
  friend bool operator==(const DirectoryEntry&, const DirectoryEntry&) = default;
};

// The subdirectories and regular files of `directory` (the empty text is the
// root), in the order the system gives them: no sorting, no filtering by
// name. Symbolic links count as what they point to; "." and "..", broken
// links and other kinds of entry (devices, pipes, sockets) are left out.
// Empty when the directory cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory);

// Removes a file; never a directory, not even an empty one (nor a link to
// one). False when nothing was removed.
bool DeleteFile(const std::string& path);

// Drives as on Windows' Linux subsystem: a path under /mnt/X (X a single
// letter) lies on drive X, given in upper case; every other path lies on the
// root drive '/'.
char DriveOfPath(const std::string& path);
char CurrentDrive();
// Changes to the root of drive `letter` (either case) or to "/" for '/'.
// A letter drive is /mnt/x and must exist. False, nothing changed, otherwise.
bool ChangeDrive(char letter);

// A typed file name as it should be opened: `path` itself when anything is
// there, or when its directory holds no regular file of that name in another
// letter case; otherwise the one such file (of several, the first in byte
// order). The directory part stays as typed.
std::string ResolveNameIgnoringCase(const std::string& path);

// Where the program's own data files (menu and help files) are looked for
// after the start directory, in order: the directory named by the
// environment variable KELO_DATA_DIR alone when it is set; otherwise the
// executable's ../share/kelo (an install prefix, or the build tree, which has
// the same layout), then the data directory of the configured install prefix.
std::vector<std::string> InstalledDataDirectories();

// Looks `name` up in each directory in turn (see FindFileInDirectory).
std::optional<std::string> FindDataFile(const std::string& name, const std::vector<std::string>& directories);

// Memory available for new allocations, in kilobytes.
long FreeMemoryKilobytes();

struct ClockTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
// The local time of the system clock.
ClockTime Now();

// While one lives, the calling thread takes none of the signals sent to the
// program (those of a fault excepted): a thread started meanwhile keeps it
// so, and the program's handlers run on the threads that take them.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t before_;
};

}  // namespace kelo::platform
