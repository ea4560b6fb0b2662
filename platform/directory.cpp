/*
 * Lists directories, tests and deletes files, maps /mnt/x paths to drive letters and reads whole
 * files through POSIX calls. Failures come back as false, nullopt or a ReadResult, not as
 * exceptions of its own. ResolveNameIgnoringCase builds on ListDirectory and IsRegularFile, and
 * ChangeDrive on IsDirectory. The only state involved is the process's working directory, which
 * CurrentDrive reads and ChangeDrive changes.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/system.h"

namespace kelo::platform {

namespace {

// An empty path means the root directory. Links are followed, so a dangling one counts as missing.
bool StatPath(const std::string& path, struct stat& st) { return ::stat(path.empty() ? "/" : path.c_str(), &st) == 0; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal would otherwise read past the end of a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// One UTF-8 character from `text` at i: its code point, or nullopt for a byte
// that starts no valid sequence (i then moves past that byte alone).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Over-long forms, surrogates and values beyond Unicode are not UTF-8.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

std::uint8_t Cp437FromUnicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
  // Control codes match nothing from 0x80 up and so end as '?', like characters the code page
  // lacks.
  for (int c = 0x80; c < 256; ++c) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(c)) == cp) return static_cast<std::uint8_t>(c);
  }
  return '?';
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) {
  const std::string dirPath = path.empty() ? "/" : path;
  DIR* dir = ::opendir(dirPath.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  const int dirFd = ::dirfd(dir);
  // readdir returns null both at the end and on an error; only errno tells them apart.
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = false;
    if (e->d_type == DT_DIR) {
      isDirectory = true;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // Only links and file systems without entry types cost a stat.
      struct stat st {};
      // Looks the name up relative to the open directory and follows links. A dangling link fails
      // here and is listed as a file.
      isDirectory = ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({std::string(name), isDirectory});
    // A failed fstatat leaves errno set, which would make the normal end of the directory look
    // like an error.
    errno = 0;
  }
  // Taken before closedir, which may change errno.
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed) return std::nullopt;
  return entries;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  struct stat st {};
  // lstat sees the link itself and IsDirectory its target, so a link to a directory is refused
  // too. A link to a file is removed without touching that file.
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || IsDirectory(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

char DriveOfPath(const std::string& path) {
  // "/mnt/x" or "/mnt/x/..."
  if (path.size() >= 6 && path.compare(0, 5, "/mnt/") == 0 && std::isalpha(static_cast<unsigned char>(path[5])) &&
      (path.size() == 6 || path[6] == '/')) {
    // "/mnt/c/work" gives 'C'; "/mnt/data" fails the test on its seventh character and lies on
    // '/'.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[5])));
  }
  return '/';
}

char CurrentDrive() { return DriveOfPath(CurrentDirectory()); }

bool ChangeDrive(char letter) {
  if (letter == '/') return ChangeDirectory("/");
  if (!std::isalpha(static_cast<unsigned char>(letter))) return false;
  const std::string root = std::string("/mnt/") + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (!IsDirectory(root)) return false;
  return ChangeDirectory(root);
}

std::string ResolveNameIgnoringCase(const std::string& path) {
  struct stat st {};
  // lstat makes a dangling link count as present, so its name is kept.
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;
  const std::size_t slash = path.rfind('/');
  const std::string directoryPart = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  // ListDirectory takes an empty path for the root, so a bare name needs "." to search the working
  // directory.
  const auto entries = ListDirectory(directoryPart.empty() ? "." : directoryPart);
  if (!entries) return path;
  const std::string* found = nullptr;
  for (const DirectoryEntry& e : *entries) {
    if (e.isDirectory || !SameIgnoringCase(e.name, name)) continue;
    // Entries not marked as directories may still be pipes, devices or dangling links.
    if (!IsRegularFile(directoryPart + e.name)) continue;
    // Directory order is arbitrary, so the smallest name wins: "README" before "Readme". The
    // pointer stays valid because entries is not changed.
    if (found == nullptr || e.name < *found) found = &e.name;
  }
  return found == nullptr ? path : directoryPart + *found;
}

std::string NameForDisplay(std::string_view name, std::size_t maxCharacters) {
  std::string shown;
  std::size_t i = 0;
  while (i < name.size() && shown.size() < maxCharacters) {
    const std::optional<char32_t> cp = NextCodePoint(name, i);
    shown.push_back(static_cast<char>(cp ? Cp437FromUnicode(*cp) : '?'));
  }
  return shown;
}

bool CanOpenForReading(const std::string& path) {
  // O_NONBLOCK keeps a pipe without a writer from stalling the open, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& content) {
  content.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ReadResult::CannotOpen;
  struct stat st {};
  // Checks the opened file itself, so replacing the path meanwhile cannot change what is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::CannotOpen;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  // The size may change while reading: read at most one byte beyond the
  // limit to tell.
  content.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == content.size()) {
      if (content.size() > maxBytes) break;
      // Reached when the file outgrew its reported size. With maxBytes 10000, a buffer of 101
      // grows to 4298, then to 10001, where the cap stops it.
      content.resize(std::min(maxBytes + 1, content.size() * 2 + 4096));
    }
    const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any data came; got still holds, so it is simply
      // repeated.
      if (errno == EINTR) continue;
      ::close(fd);
      content.clear();
      return ReadResult::ReadFailed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    content.clear();
    return ReadResult::TooLarge;
  }
  // Drops the unused tail of the buffer, which would otherwise end the text in zero bytes.
  content.resize(got);
  return ReadResult::Done;
}

}  // namespace kelo::platform
