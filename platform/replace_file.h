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
// When `path` is a symbolic link the file it points to is replaced and the
// link stays. False when the file could not be written; the temporary file
// is removed then.
bool ReplaceFile(const std::string& path, std::string_view content);

// The file a chain of symbolic links ends at (which need not exist yet);
// `path` itself when it is no link. A loop ends after as many links as the
// system itself follows, at the last one.
std::string FollowLinks(std::string path);

// For the termination and crash signal handlers (async-signal-safe): removes
// the temporary file of a replacement that a signal cut short.
void RemoveUnfinishedReplacement();

}  // namespace kelo::platform
