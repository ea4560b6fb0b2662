#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/keys.h"

namespace kelo::test {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("kelo-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::path p = path_ / name;
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TypeKeys(platform::VirtualConsole& console, std::string_view keys) {
  struct Named {
    std::string_view name;
    int character;  // or 0 for an extended key
    int scanCode;
  };
  static constexpr Named kNamed[] = {
      {"Enter", keys::kEnter, 0}, {"Esc", keys::kEscape, 0},  {"BS", keys::kBackspace, 0},
      {"Tab", keys::kTab, 0},     {"Left", 0, keys::kLeft},   {"Right", 0, keys::kRight},
      {"Up", 0, keys::kUp},       {"Down", 0, keys::kDown},   {"Home", 0, keys::kHome},
      {"End", 0, keys::kEnd},     {"PgUp", 0, keys::kPgUp},   {"PgDn", 0, keys::kPgDn},
      {"Ins", 0, keys::kIns},     {"Del", 0, keys::kDel},     {"F10", 0, keys::kF10},
      {"F1", 0, keys::kF1},       {"F2", 0, keys::kF2},       {"F3", 0, keys::kF3},
      {"F4", 0, keys::kF4},       {"F5", 0, keys::kF5},       {"F6", 0, keys::kF6},
      {"F7", 0, keys::kF7},       {"F8", 0, keys::kF8},       {"F9", 0, keys::kF9},
  };
  std::size_t i = 0;
  while (i < keys.size()) {
    bool matched = false;
    if (keys[i] == '<') {
      for (const Named& n : kNamed) {
        std::string_view rest = keys.substr(i + 1);
        if (rest.size() > n.name.size() && rest.substr(0, n.name.size()) == n.name && rest[n.name.size()] == '>') {
          if (n.character != 0) {
            console.key(n.character);
          } else {
            console.extended(n.scanCode);
          }
          i += n.name.size() + 2;
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      console.key(static_cast<unsigned char>(keys[i]));
      ++i;
    }
  }
}

}  // namespace kelo::test
