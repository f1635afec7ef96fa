/*
 * Does the file work behind Data<T>. A load goes through ReadWholeFile, whose exceptions end in
 * LogDataNotFound and then KeepDamagedFile. Reading and deleting report failure by throwing, while
 * KeepDamagedFile only warns and answers none.
 */
#include "core/data_store.h"

#include <fstream>
#include <system_error>

namespace boltsquad {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // The kind is checked before opening, since opening a pipe could block until a writer appears.
    switch (status.type()) {
        case fs::file_type::regular: break;
        case fs::file_type::not_found: throw std::runtime_error("no such file");
        case fs::file_type::directory: throw std::runtime_error("it is a folder, not a file");
        case fs::file_type::block:
        case fs::file_type::character: throw std::runtime_error("it is a device, not a file");
        case fs::file_type::fifo: throw std::runtime_error("it is a pipe, not a file");
        case fs::file_type::socket: throw std::runtime_error("it is a socket, not a file");
        default: throw std::runtime_error(ec ? ec.message() : "it is not a regular file");
    }
    auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error(ec.message());
    if (size > maxBytes) throw std::runtime_error("file of " + std::to_string(size) + " bytes is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Drops the unread tail if the file shrank after it was measured; bytes added since then are
    // not read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw std::runtime_error("read error");
    return bytes;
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

std::optional<fs::path> KeepDamagedFile(const fs::path& path) {
    std::error_code ec;
    // The link itself is examined, so a symbolic link stays put, and a missing file ends here
    // without a second warning.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    const std::string base = path.string() + ".damaged";
    for (int n = 1; n <= 100; ++n) {
        fs::path kept = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // Taken names are skipped because a rename can replace an existing file: with ".damaged"
        // present, n = 2 tries ".damaged-2".
        if (fs::exists(fs::symlink_status(kept, ec))) continue;
        fs::rename(path, kept, ec);
        if (ec) break;
        Log::Warning("kept the unreadable " + path.filename().string() + " as " + kept.string());
        return kept;
    }
    // An error left in ec means the rename failed; a clear one means all 100 names were taken.
    Log::Warning("cannot keep the unreadable " + path.string() +
                 (ec ? ": " + ec.message() : ": too many kept copies"));
    return std::nullopt;
}

}  // namespace boltsquad
