#pragma once
// Whole files: read at once, with a size cap, and written so that no reader ever sees a part.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/safe_file.h"

namespace boltsquad {

// The whole content of a file, refusing files above `maxBytes` and anything but a regular file
// (ReadFileSafely: a link is refused unless `links` says to follow it). Throws
// std::runtime_error saying why (without the path, which the caller names).
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = 16u << 20,
                          Links links = Links::Refuse);

// Writes `bytes` to `path` so that a reader sees the old file or the whole new one, never a
// partial one: a temporary file of this write's own, created exclusively in the same folder,
// flushed and synced, renamed over the old. Of two writers at once, one whole file survives.
// Throws std::runtime_error naming the path and the reason ("No space left on device") when
// any step fails; the temporary file is then removed and the old file is intact.
// FileSync::Unsynced leaves out the sync to the storage: still atomic for readers, but a power
// cut may lose the write (for folders that do not outlive the program, like a simulated game's).
enum class FileSync { Synced, Unsynced };
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileSync sync = FileSync::Synced);

// Removes the temporary files that writes killed midway left in `folder` ("NAME.tmp-" and six
// letters or digits), and only those. Call it while holding the folder's lock, so that no other
// game's write is in flight. Answers how many went.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace boltsquad
