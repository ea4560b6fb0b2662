// Operating-system services: directories and drives, data file look-up, the
// free-memory figure and the clock.
#pragma once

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

// The data directory of the installed program (menu and help files), or the
// one set by KELO_DATA_DIR at build time; the directory next to the
// executable's ../share/kelo is preferred when it exists.
std::string InstalledDataDirectory();

// Looks `name` up in each directory in turn (see FindFileInDirectory).
std::optional<std::string> FindDataFile(const std::string& name, const std::vector<std::string>& directories);

// The directory the program started in, taken once at start-up: help files,
// the colour configuration and the printer spool file live there.
const std::string& StartDirectory();
void SetStartDirectory(const std::string& directory);

// Memory available for new allocations, in kilobytes.
long FreeMemoryKilobytes();

struct ClockTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
// The local time of the system clock.
ClockTime Now();

}  // namespace kelo::platform
