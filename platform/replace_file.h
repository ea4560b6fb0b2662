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
// A symbolic link stays in place: the file it points to is replaced.
// False when the file could not be written; the temporary file is removed
// then.
bool ReplaceFile(const std::string& path, std::string_view content);

// ReplaceFile, telling how it went: the temporary file could not be created
// at all (no such directory, no permission), or it was created but the
// content could not be written or put in place (a full disk, the name taken
// by a directory); `error` then holds the system's text for the cause.
enum class ReplaceStatus { Done, NotCreated, NotWritten };
ReplaceStatus ReplaceFileReporting(const std::string& path, std::string_view content, std::string& error);

}  // namespace kelo::platform
