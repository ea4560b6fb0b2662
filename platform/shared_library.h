// A shared library opened at run time (dlopen), for a dependency that only a
// few commands use and that is too costly to load at every start. The
// library's own dependencies come with it; its symbols stay its own (none
// of them can take the place of another library's).
#pragma once

#include <string>

namespace kelo::platform {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();  // closes the library
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library `name` (a SONAME such as "libz.so.1", found as the
  // dynamic linker finds libraries, or a path), binding all its symbols at
  // once. False, with error() set to the loader's text, when it cannot be
  // loaded.
  bool open(const std::string& name);
  bool isOpen() const { return handle_ != nullptr; }

  // The address of the symbol `name`; nullptr, with error() set, when the
  // library has none.
  void* symbol(const char* name);

  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kelo::platform
