/*
 * Resolves and creates the folder for persistent data, and holds a file lock on it through an open
 * descriptor. A folder given to Set wins over the environment-based default.
 */
#include "engine/core/data_folder.h"

#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/preferences.h"

namespace boltsquad {
namespace fs = std::filesystem;

namespace {
fs::path& OverrideFolder() {
    static fs::path path;
    return path;
}
}  // namespace

fs::path DataFolder::Default() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* env = std::getenv("BOLTSQUAD_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "boltsquad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/boltsquad";
    return fs::current_path() / "boltsquad-data";
}

fs::path DataFolder::Path() {
    fs::path path = OverrideFolder().empty() ? Default() : OverrideFolder();
    std::error_code ec;
    // A failure is swallowed: the path is returned even if the folder could not be made.
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(const fs::path& path) {
    OverrideFolder() = path;
    Prefs::Reload();
}

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const fs::path& folder) {
    // Drops any lock held before, so a failed Acquire leaves none. O_CLOEXEC below keeps launched
    // programs from inheriting the descriptor and prolonging the lock.
    Release();
    int fd = ::open((folder / "boltsquad.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (_fd >= 0) ::close(_fd);  // closing drops the lock
    _fd = -1;
}

}  // namespace boltsquad
