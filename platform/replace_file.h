// Writing a small file whole: either the new content is in place or the old
// file is untouched.
#pragma once

#include <sys/types.h>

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

// write() until all of `bytes` is taken: 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);

// The permissions a file written at `path` gets: those of the regular file
// there, or 0666 less the umask for a new one.
mode_t NewFileMode(const std::string& path);

// The file a chain of symbolic links ends at (which need not exist yet);
// `path` itself when it is no link. A loop ends after as many links as the
// system itself follows, at the last one.
std::string FollowLinks(std::string path);

// A temporary file beside `target` (in `tempPath`) that the signal handlers
// remove should the program end before it is finished: its descriptor
// (closed on exec), or -1 with errno set. A few can be under way at once.
// It is named target.kelo-PID-XXXXXX (the writer's process id, six random
// letters and digits), so that no picker takes it for a file of the target's
// kind and a user sees whose it is; the writer holds a lock on it while it
// writes. Leftovers of writers killed outright go first (see
// RemoveAbandonedStagedFiles).
int CreateUnfinishedFile(const std::string& target, std::string& tempPath);
// The process id in the name of a temporary file of `targetName` (a name in
// the same directory, no path), 0 when `name` is no such file.
long StagedFileWriter(std::string_view name, std::string_view targetName);
// Removes the temporary files of `target` whose writers are gone: their
// process no longer runs and nobody holds their lock. Those of a running
// writer, and files of other names, stay.
void RemoveAbandonedStagedFiles(const std::string& target);
// Renames the temporary file over `target`; when that fails (errno set) it
// is removed.
bool FinishUnfinishedFile(const std::string& tempPath, const std::string& target);
// Removes the temporary file; errno is kept.
void RemoveUnfinishedFile(const std::string& tempPath);

// For the termination and crash signal handlers (async-signal-safe): removes
// the temporary files that a signal cut short.
void RemoveUnfinishedReplacement();

// For the programs without the terminal console, whose handlers do this:
// a termination signal (one not ignored) removes the temporary files and
// then ends the program as it would have.
void RemoveUnfinishedFilesOnTermination();

}  // namespace kelo::platform
