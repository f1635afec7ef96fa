/*
 * Works out a game's data folder and guards it with a lock file. Path takes the engine's stored
 * choice through Made, which falls back to Default and tries to create the folder. The lock goes
 * with the open file, so a DataFolderLock holds it just as long as _file stays open.
 */
#include "engine/core/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

#include <sys/file.h>

#include "engine/core/preferences.h"

namespace boltsquad {
namespace fs = std::filesystem;

fs::path DataFolder::Default() {
    // A variable set to an empty string counts as unset, here and below.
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
    // Stored first, because the reload has to find the new folder.
    engine.System<DataFolderChoice>().Folder = path;
    Prefs::Reload(engine);
}

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const fs::path& folder) {
    // Any earlier lock is dropped even if this attempt then fails.
    Release();
    _problem.clear();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        _problem = "cannot make the data folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    const fs::path path = folder / "boltsquad.lock";
    SafeFile file;
    try {
        file = SafeFile::Open(path, FileAccess::ReadWrite);
    } catch (const std::exception& e) {
        _problem = "cannot make the lock " + path.string() + ": " + e.what();
        return false;
    }
    // LOCK_NB returns at once instead of waiting. EWOULDBLOCK means another holder, and _problem
    // stays empty to tell that case apart.
    if (::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) _problem = "cannot lock " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // Kept only once locked, because Held() looks at nothing but whether _file is open.
    _file = std::move(file);
    return true;
}

void DataFolderLock::Release() { _file.Close(); }  // closing drops the lock

}  // namespace boltsquad
