#pragma once
// Writing a whole file so that no reader ever sees a part of it.
#include <filesystem>
#include <string_view>

namespace boltsquad {

// Writes `bytes` to `path` so that a reader sees the old file or the whole new one, never a
// partial one: a temporary file of this write's own, created exclusively in the same folder,
// flushed and synced, renamed over the old. Of two writers at once, one whole file survives.
// Throws std::runtime_error naming the path and the reason ("No space left on device") when
// any step fails; the temporary file is then removed and the old file is intact.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes killed midway left in `folder` ("NAME.tmp-" and six
// letters or digits), and only those. Call it while holding the folder's lock, so that no other
// game's write is in flight. Answers how many went.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace boltsquad
