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

namespace {
fs::path& OverrideFolder() {
    static fs::path path;
    return path;
}
}  // namespace

fs::path DataFolder::Default() {
    if (const char* env = std::getenv("BOLTSQUAD_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "boltsquad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/boltsquad";
    return fs::current_path() / "boltsquad-data";
}

fs::path DataFolder::Path() {
    fs::path path = OverrideFolder().empty() ? Default() : OverrideFolder();
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(const fs::path& path) {
    OverrideFolder() = path;
    Prefs::Reload();
}

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const fs::path& folder) {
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
    if (::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) _problem = "cannot lock " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    _file = std::move(file);
    return true;
}

void DataFolderLock::Release() { _file.Close(); }  // closing drops the lock

}  // namespace boltsquad
