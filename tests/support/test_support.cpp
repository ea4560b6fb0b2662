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
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"Enter", Key::Enter}, {"Esc", Key::Escape}, {"BS", Key::Backspace}, {"Tab", Key::Tab},
      {"Left", Key::Left},   {"Right", Key::Right}, {"Up", Key::Up},       {"Down", Key::Down},
      {"Home", Key::Home},   {"End", Key::End},     {"PgUp", Key::PgUp},   {"PgDn", Key::PgDn},
      {"Ins", Key::Ins},     {"Del", Key::Del},     {"F10", Key::F10},     {"F1", Key::F1},
      {"F2", Key::F2},       {"F3", Key::F3},       {"F4", Key::F4},       {"F5", Key::F5},
      {"F6", Key::F6},       {"F7", Key::F7},       {"F8", Key::F8},       {"F9", Key::F9},
  };
  std::size_t i = 0;
  while (i < keys.size()) {
    bool matched = false;
    if (keys[i] == '<') {
      for (const Named& n : kNamed) {
        std::string_view rest = keys.substr(i + 1);
        if (rest.size() > n.name.size() && rest.substr(0, n.name.size()) == n.name && rest[n.name.size()] == '>') {
          console.key(n.key);
          i += n.name.size() + 2;
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      console.key(CharKey(keys[i]));
      ++i;
    }
  }
}

}  // namespace kelo::test
