#include "engine/core/data_folder.h"

#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/preferences.h"

namespace boltsquad {
namespace fs = std::filesystem;

fs::path DataFolder::Default() {
    if (const char* env = std::getenv("BOLTSQUAD_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "boltsquad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/boltsquad";
    return fs::current_path() / "boltsquad-data";
}

fs::path DataFolder::Path(Engine& engine) { return Made(engine.System<DataFolderChoice>().Folder); }

fs::path DataFolder::Made(const fs::path& chosen) {
    fs::path path = chosen.empty() ? Default() : chosen;
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(Engine& engine, const fs::path& path) {
    engine.System<DataFolderChoice>().Folder = path;
    Prefs::Reload(engine);
}

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const fs::path& folder) {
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
