#include "core/data_store.h"

#include <fstream>
#include <system_error>

namespace boltsquad {

namespace fs = std::filesystem;

void DeleteFileIfPresent(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw fs::filesystem_error("cannot delete", path, ec);
}

void LogDataNotFound(const fs::path& path, std::string_view why) {
    Log::Info("Data not found");
    Log::Warning("cannot load " + path.string() + ": " + std::string(why));
}

std::optional<fs::path> KeepDamagedFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    const std::string base = path.string() + ".damaged";
    for (int n = 1; n <= 100; ++n) {
        fs::path kept = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(kept, ec))) continue;
        fs::rename(path, kept, ec);
        if (ec) break;
        Log::Warning("kept the unreadable " + path.filename().string() + " as " + kept.string());
        return kept;
    }
    Log::Warning("cannot keep the unreadable " + path.string() +
                 (ec ? ": " + ec.message() : ": too many kept copies"));
    return std::nullopt;
}

}  // namespace boltsquad
