#include "engine/core/data_folder.h"

#include <cstdlib>
#include <system_error>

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

}  // namespace boltsquad
