/*
 * The parts of the record store that don't depend on the record type: deleting files, reporting
 * failed loads, and writing and comparing backups.
 */
#include "core/data_store.h"

#include <exception>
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

fs::path BackupPathOf(const fs::path& file) { return fs::path(file.string() + ".bak"); }

void WriteBackup(const fs::path& file, std::string_view bytes, FileSync sync) {
    // The record itself is already saved by now, so a failure here must not reach the caller as a
    // failed save.
    try {
        WriteFileAtomically(BackupPathOf(file), bytes, sync);
    } catch (const std::exception& e) {
        Log::Warning(std::string("the backup of the save was not written: ") + e.what());
    }
}

void CompareWithBackup(const fs::path& file, std::string_view bytes) {
    const fs::path backup = BackupPathOf(file);
    std::error_code ec;
    // No backup means nothing to compare, so it returns without a warning.
    if (const auto type = fs::symlink_status(backup, ec).type(); ec || type == fs::file_type::not_found)
        return;
    std::string kept;
    try {
        kept = ReadWholeFile(backup);
    } catch (const std::exception&) {
    }
    if (kept != bytes)
        Log::Warning(file.filename().string() + " differs from its backup " + backup.filename().string() +
                     " (changed by another program, or damaged); loading " + file.filename().string());
}

}  // namespace boltsquad
