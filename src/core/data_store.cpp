#include "core/data_store.h"

#include <system_error>

namespace boltsquad {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes, Links links) {
    return ReadFileSafely(path, maxBytes, links);
}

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

}  // namespace boltsquad
