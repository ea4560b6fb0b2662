// The file picker: the one dialog through which the user names a file to read
// or write, by typing its name or by browsing the directory listing.
#pragma once

#include <string>
#include <string_view>

namespace kelo {

// defaultExtension without the dot ("kel", "xyz", "dat"). With returnToStart
// a browse ends back in `startDirectory`, the directory the program started
// in (so does one that finds nothing to list). `name` is emptied by the caller;
// on success it holds the typed name with the extension or the full path of
// the chosen file, and the result is true; on cancel name is empty and the
// result false.
bool PickFile(std::string_view defaultExtension, bool returnToStart, const std::string& startDirectory,
              std::string& name);

// A typed name with the default extension `extension` (without the dot): an
// extension after the last dot of the file name is replaced when it is the
// default one in any letter case or one of at most three characters (a DOS
// extension, as WELLS.TXT); any other (site.2024) is kept and the default
// one added, as it is to a name without a dot. Directories stay as typed.
std::string WithExtension(std::string name, std::string_view extension);

}  // namespace kelo
