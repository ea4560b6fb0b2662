// Finding data files: exact names first, then a match regardless of letter
// case (the names in the menu file were written for a case-blind file system).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace kelo::platform {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts keep bytes above 127 from reaching tolower as negative values, which it does not allow.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Follows links, and takes a path that cannot be examined as no file.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) { return directory + "/" + name; }

std::optional<std::string> FindFileInDirectory(const std::string& directory, const std::string& name) {
  // An empty name would make the joined path the directory itself.
  if (name.empty()) return std::nullopt;
  const std::string exact = JoinPath(directory, name);
  if (IsFile(exact)) return exact;
  const fs::path dir = directory.empty() ? fs::path("/") : fs::path(directory);
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  // Of several names that differ only in case, the first in byte order.
  std::optional<std::string> found;
  for (const fs::directory_entry& entry : it) {
    const std::string entryName = entry.path().filename().string();
    if (!SameIgnoringCase(entryName, name) || !IsFile(entry.path())) continue;
    // The listing comes in no fixed order, so the smallest name is kept: "MENU.TXT" wins over
    // "menu.txt" whichever comes first.
    if (!found || entryName < *found) found = entryName;
  }
  if (!found) return std::nullopt;
  // Joined to the directory as the caller gave it, so the empty text for the root yields "/name".
  return JoinPath(directory, *found);
}

std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) {
  const fs::path dir = directory.empty() ? fs::path("/") : fs::path(directory);
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const fs::directory_entry& entry = *it;
    // status() follows links; an entry that vanished or a broken link gives
    // an error and is left out.
    std::error_code statusError;
    const fs::file_status status = entry.status(statusError);
    if (statusError) continue;
    if (fs::is_directory(status)) {
      entries.push_back({entry.path().filename().string(), EntryKind::Directory});
    } else if (fs::is_regular_file(status)) {
      entries.push_back({entry.path().filename().string(), EntryKind::RegularFile});
    }
  }
  // A readable directory without entries gives an empty list, which differs from the nullopt of a
  // failure.
  return entries;
}

bool DeleteFile(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a broken link passes this test and can still be removed.
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // A link to a directory is left alone as well.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

char DriveOfPath(const std::string& path) {
  // "/mnt/x" or "/mnt/x/..."
  if (path.size() >= 6 && path.compare(0, 5, "/mnt/") == 0 && std::isalpha(static_cast<unsigned char>(path[5])) &&
      (path.size() == 6 || path[6] == '/')) {
    // "/mnt/c/data" gives 'C', while "/mnt/cd" falls through to '/' because a further letter
    // follows.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[5])));
  }
  return '/';
}

char CurrentDrive() { return DriveOfPath(CurrentDirectory()); }

bool ChangeDrive(char letter) {
  if (letter == '/') return ChangeDirectory("/");
  if (!std::isalpha(static_cast<unsigned char>(letter))) return false;
  // The mount points are in lower case: 'C' and 'c' both give "/mnt/c".
  const std::string root = std::string("/mnt/") + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return false;
  return ChangeDirectory(root);
}

std::string ResolveNameIgnoringCase(const std::string& path) {
  struct stat st {};
  // With lstat anything there keeps its typed name, be it a directory or a broken link.
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    const auto found = FindFileInDirectory(".", path);
    return found ? found->substr(2) : path;  // without the "./"
  }
  // "/Name" gives the empty directory, which FindFileInDirectory takes as the root.
  const std::string directory = path.substr(0, slash);  // "" for a name at the root
  const auto found = FindFileInDirectory(directory, path.substr(slash + 1));
  return found ? *found : path;
}

std::vector<std::string> InstalledDataDirectories() {
  // A variable that is set but empty counts as not set.
  if (const char* chosen = std::getenv("KELO_DATA_DIR"); chosen != nullptr && *chosen != '\0') return {chosen};
  std::vector<std::string> directories;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Two steps up from the executable: "/opt/bin/kelo" gives "/opt/share/kelo".
  if (!ec) directories.push_back((exe.parent_path().parent_path() / "share" / "kelo").string());
  // The configured directory is left out when it equals the one just found, so it is not searched
  // twice.
  if (directories.empty() || directories.front() != KELO_DATA_DIR) directories.emplace_back(KELO_DATA_DIR);
  return directories;
}

std::optional<std::string> FindDataFile(const std::string& name, const std::vector<std::string>& directories) {
  // The order of the directories decides: a match in another letter case in an earlier one wins
  // over the exact name in a later one.
  for (const std::string& directory : directories) {
    if (auto found = FindFileInDirectory(directory, name)) return found;
  }
  return std::nullopt;
}

}  // namespace kelo::platform
