#pragma once
// Writing a whole file so that no reader ever sees a part of it.
#include <filesystem>
#include <string_view>

namespace boltsquad {

// Writes `bytes` to `path` so that a reader sees the old file or the whole new one, never a
// partial one: a temporary file in the same folder, flushed and synced, renamed over the old.
// Throws std::runtime_error naming the path when any step fails; the old file is then intact.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace boltsquad
