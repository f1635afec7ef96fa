#pragma once
// A file that lines are appended to (the log, analytics), kept to a bounded size.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/safe_file.h"

namespace boltsquad {

// Appends to a file opened without following links (SafeFile). Once a write would take the file
// past its limit, the file becomes NAME.1 (replacing the one before) and a new one starts, so the
// two never hold more than twice the limit. While the file system has less than ReservedBytes
// free nothing is written: the save, small and written whole, keeps its room.
class CappedAppendFile {
public:
    static constexpr std::uint64_t DefaultMaxBytes = 1u << 20;
    static constexpr std::uint64_t ReservedBytes = 256u << 10;

    // Throws std::runtime_error with the reason when the file cannot be opened.
    void Open(const std::filesystem::path& path, std::uint64_t maxBytes = DefaultMaxBytes);
    bool IsOpen() const { return _file.IsOpen(); }
    void Close() { _file.Close(); }
    const std::filesystem::path& Path() const { return _path; }

    // False when the text was not written (no room on the disk, a failed write).
    bool Append(std::string_view text);

private:
    bool HasRoom();
    void Rotate();

    SafeFile _file;
    std::filesystem::path _path;
    std::uint64_t _maxBytes = DefaultMaxBytes;
    std::uint64_t _size = 0;
    // Free space is looked at on opening, then every SpaceCheckBytes written, or every
    // SpaceCheckSkips refused appends while there was no room.
    static constexpr std::uint64_t SpaceCheckBytes = 64u << 10;
    static constexpr int SpaceCheckSkips = 64;
    std::uint64_t _sinceSpaceCheck = 0;
    int _skipped = 0;
    bool _room = true;
};

}  // namespace boltsquad
