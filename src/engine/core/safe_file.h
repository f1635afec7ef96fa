#pragma once
// Opening the files the game reads and writes without following links and without blocking.
// A link planted at a name in the data folder (or an asset's) is refused rather than followed,
// and a pipe, device, socket or folder at the name is refused before any read or write could
// wait on it for good: every open is non-blocking, then checked to be a regular file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace boltsquad {

enum class FileAccess {
    Read,       // an existing file, from its start
    Append,     // created when missing; every write goes to its end
    Create,     // created when missing, emptied when present
    ReadWrite,  // created when missing, kept as it is (a lock file)
};

// Whether the last part of the path may be a link. Files named on the command line follow
// links as a player expects; files the game finds by name (in the data folder, the assets) do not.
enum class Links { Refuse, Follow };

// An open regular file, closed when it goes. Every failure throws std::runtime_error with the
// reason alone ("it is a pipe, not a file", "it is a link, not a file", "No space left on
// device"); the caller names the path.
class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(SafeFile&& other) noexcept;
    SafeFile& operator=(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    static SafeFile Open(const std::filesystem::path& path, FileAccess access, Links links = Links::Refuse);

    bool IsOpen() const { return _fd >= 0; }
    int Descriptor() const { return _fd; }
    std::uint64_t Size() const;
    // The whole file from its start, refusing one above `maxBytes` ("file of N bytes is too large").
    std::string ReadAll(std::size_t maxBytes);
    void WriteAll(std::string_view bytes);
    void Close();

private:
    explicit SafeFile(int fd) : _fd(fd) {}
    int _fd = -1;
};

// The whole content of a regular file of at most `maxBytes`. Throws std::runtime_error with the
// reason ("no such file", "it is a folder, not a file", "file of N bytes is too large").
std::string ReadFileSafely(const std::filesystem::path& path, std::size_t maxBytes,
                           Links links = Links::Refuse);

// Keeps a file that exists but could not be used under another name ("prefs.json.damaged", then
// "….damaged-2", …), so that the next write does not overwrite what may still be recovered by
// hand: moved there, or copied (a second link where the file system has them) for a caller that
// replaces the file at once. Only regular files are kept. With `log`, the result is a warning.
// Answers the kept copy's path, or none.
enum class KeepBy { Move, Copy };
std::optional<std::filesystem::path> KeepDamagedFile(const std::filesystem::path& path, bool log = true,
                                                     KeepBy how = KeepBy::Move);

// Whether the file system of `folder` has at least `bytes` free for this user; true when it
// cannot tell.
bool HasFreeSpace(const std::filesystem::path& folder, std::uint64_t bytes);

}  // namespace boltsquad
