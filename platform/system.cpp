#include "platform/system.h"

#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelo::platform {

namespace fs = std::filesystem;

std::string CurrentDirectory() {
  std::error_code ec;
  std::string dir = fs::current_path(ec).string();
  if (ec) return "";
  while (!dir.empty() && dir.back() == '/') dir.pop_back();  // the root becomes ""
  return dir;
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.empty() ? "/" : path.c_str()) == 0; }

std::string JoinPath(const std::string& directory, const std::string& name) { return directory + "/" + name; }

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindFileInDirectory(const std::string& directory, const std::string& name) {
  std::error_code ec;
  fs::path dir = directory.empty() ? fs::path("/") : fs::path(directory);
  fs::path exact = dir / name;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  if (name.find('/') != std::string::npos) return std::nullopt;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(ec)) return it->path().string();
  }
  return std::nullopt;
}

std::string InstalledDataDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) {
    buffer[n] = '\0';
    std::error_code ec;
    fs::path besideExecutable = fs::path(buffer).parent_path().parent_path() / "share" / "kelo";
    if (fs::is_directory(besideExecutable, ec)) return besideExecutable.string();
  }
#ifdef KELO_DATA_DIR
  return KELO_DATA_DIR;
#else
  return "/usr/local/share/kelo";
#endif
}

std::optional<std::string> FindDataFile(const std::string& name, const std::vector<std::string>& directories) {
  for (const std::string& dir : directories) {
    if (auto found = FindFileInDirectory(dir, name)) return found;
  }
  return std::nullopt;
}

namespace {
std::string startDirectory;
}

const std::string& StartDirectory() { return startDirectory; }
void SetStartDirectory(const std::string& directory) { startDirectory = directory; }

long FreeMemoryKilobytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      long kb = 0;
      fields >> kb;
      return kb;
    }
  }
  return 0;
}

ClockTime Now() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  std::tm local{};
  time_t seconds = tv.tv_sec;
  ::localtime_r(&seconds, &local);
  ClockTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  return t;
}

}  // namespace kelo::platform
