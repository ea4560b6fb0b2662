/*
 * Wraps system calls for the current directory, available memory, the local time and the signal
 * mask. The functions keep no state between calls; SignalsHeldBack alone holds some, the thread's
 * former mask, from constructor to destructor.
 */
#include "platform/system.h"

#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelo::platform {

std::string CurrentDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (ec) return "";
  while (!dir.empty() && dir.back() == '/') dir.pop_back();  // the root becomes ""
  return dir;
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.empty() ? "/" : path.c_str()) == 0; }

long FreeMemoryKilobytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // The label "MemAvailable:" is 13 characters long, so the number follows from there.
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
  // Microseconds to hundredths, cut and not rounded: 987654 gives 98.
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  return t;
}

SignalsHeldBack::SignalsHeldBack() {
  sigset_t all;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
  pthread_sigmask(SIG_BLOCK, &all, &before_);
}

// Puts back the mask found at the start, so signals that were already blocked stay blocked.
SignalsHeldBack::~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace kelo::platform
