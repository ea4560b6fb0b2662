// Writing a small file whole: either the new content is in place or the old
// file is untouched.
#pragma once

#include <string>
#include <string_view>

namespace kelo::platform {

// Writes `content` to a temporary file in the directory of `path` and renames
// it into place, so a write that fails part-way (a full disk, a read-only or
// vanished directory) never leaves a half-written file behind. A new file gets
// the usual permissions (0666 less the umask), a replaced one keeps its own.
// False when the file could not be written; the temporary file is removed
// then.
bool ReplaceFile(const std::string& path, std::string_view content);

}  // namespace kelo::platform
