/*
 * Holds one dlopen handle at a time and keeps the text of a failure for error(). Opening again
 * closes the former library first, so addresses that symbol() gave out from it must not be used
 * afterwards.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace kelo::platform {

namespace {

std::string LoaderError(const char* fallback) {
  const char* text = dlerror();
  return text != nullptr ? text : fallback;
}

}  // namespace

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::open(const std::string& name) {
  if (handle_ != nullptr) {
    dlclose(handle_);
    handle_ = nullptr;
  }
  dlerror();
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    error_ = LoaderError("the library could not be loaded");
    return false;
  }
  error_.clear();
  return true;
}

void* SharedLibrary::symbol(const char* name) {
  if (handle_ == nullptr) {
    error_ = "no library is open";
    return nullptr;
  }
  // Drops any earlier error, so text found after dlsym() belongs to this lookup.
  dlerror();
  void* address = dlsym(handle_, name);
  // A symbol may be at address 0 in principle; only dlerror() tells.
  if (const char* text = dlerror()) {
    error_ = text;
    return nullptr;
  }
  // The lookup itself succeeded, so dlerror() has no text for this case.
  if (address == nullptr) error_ = std::string(name) + " is at no address";
  return address;
}

}  // namespace kelo::platform
