// Finding data files: exact names first, then a match regardless of letter
// case (the names in the menu file were written for a case-blind file system).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace kelo::platform {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) { return directory + "/" + name; }

std::optional<std::string> FindFileInDirectory(const std::string& directory, const std::string& name) {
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
    if (!found || entryName < *found) found = entryName;
  }
  if (!found) return std::nullopt;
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
  return entries;
}

std::string InstalledDataDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path nextToExe = exe.parent_path().parent_path() / "share" / "kelo";
    if (fs::is_directory(nextToExe, ec)) return nextToExe.string();
  }
  return KELO_DATA_DIR;
}

std::optional<std::string> FindDataFile(const std::string& name, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    if (auto found = FindFileInDirectory(directory, name)) return found;
  }
  return std::nullopt;
}

}  // namespace kelo::platform
