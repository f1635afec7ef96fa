#pragma once
// The store of whole records kept in files of their own: one file per record type, named
// after the type, in a game's data folder (DataFolder::Path of its engine). A record type takes part by
// specialising DataCodec with its simple name and its encoding:
//
//   template <> struct DataCodec<MainModel> {
//       static constexpr std::string_view Name = "MainModel";
//       static std::string Encode(const MainModel&);
//       static MainModel Decode(std::string_view bytes);  // throws on a damaged file
//   };
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {

template <class T>
struct DataCodec;

// Removes a file; a missing file is not an error. Throws std::filesystem::filesystem_error.
void DeleteFileIfPresent(const std::filesystem::path& path);
// Logs the failure of a load: the plain line "Data not found", then a warning saying why.
void LogDataNotFound(const std::filesystem::path& path, std::string_view why);

// The backup of a record file: "NAME.save.bak", the same bytes as the last save, written after it.
std::filesystem::path BackupPathOf(const std::filesystem::path& file);
// Writes the backup of `file`; a failure is a warning (the file itself is written already).
void WriteBackup(const std::filesystem::path& file, std::string_view bytes, FileSync sync = FileSync::Synced);
// Warns when `file`, loaded as `bytes`, differs from its backup: it was changed since the game
// last wrote it (by another program, or by damage that still reads).
void CompareWithBackup(const std::filesystem::path& file, std::string_view bytes);

template <class T>
class Data {
public:
    static constexpr std::string_view FILE_FORMAT = ".save";

    // The record's file in `folder`.
    static std::filesystem::path FilePath(const std::filesystem::path& folder) {
        std::string name(DataCodec<T>::Name);
        name += FILE_FORMAT;
        return folder / name;
    }
    // The format carries no checksum (other programs read and write it as it is), so the last
    // save is kept beside the file: a file that cannot be loaded is replaced by it, and one that
    // differs from it is reported.
    static std::filesystem::path BackupPath(const std::filesystem::path& folder) {
        return BackupPathOf(FilePath(folder));
    }

    // Replaces the file in `folder` atomically (a reader sees the old record or the new one, never
    // a part), then its backup. A failure of the file (a full or read-only storage) throws; a
    // failure of the backup is a warning.
    static void SaveBytes(const std::filesystem::path& folder, std::string_view bytes,
                          FileSync sync = FileSync::Synced) {
        const std::filesystem::path path = FilePath(folder);
        WriteFileAtomically(path, bytes, sync);
        WriteBackup(path, bytes, sync);
    }
    static void SaveData(const std::filesystem::path& folder, const T& record) {
        SaveBytes(folder, DataCodec<T>::Encode(record));
    }

    // The stored record, or a new one when there is none. A file that cannot be loaded is kept
    // aside (KeepDamagedFile) and replaced by its backup when that loads, with a warning; without
    // a good backup the load ends in "Data not found" and a new record. Never throws.
    static T LoadData(const std::filesystem::path& folder) {
        std::filesystem::path path;
        std::string why;
        try {
            path = FilePath(folder);
            std::error_code ec;
            if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
                LogDataNotFound(path, "no such file");
                return T();
            }
            const std::string bytes = ReadWholeFile(path);
            T record = DataCodec<T>::Decode(bytes);
            CompareWithBackup(path, bytes);
            return record;
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "unknown failure";
        }
        if (path.empty()) {
            LogDataNotFound(path, why);
            return T();
        }
        if (std::optional<T> backup = RestoreBackup(path, why)) return std::move(*backup);
        LogDataNotFound(path, why);
        KeepDamagedFile(path);
        return T();
    }

    static void DeleteData(const std::filesystem::path& folder) {
        DeleteFileIfPresent(FilePath(folder));
        DeleteFileIfPresent(BackupPath(folder));
    }

    // The same end state as deleting and then saving, but through one atomic replacement, so
    // that a failed write leaves the old file rather than none.
    static void ResetData(const std::filesystem::path& folder, const T& record) { SaveData(folder, record); }

private:
    // The backup's record when it loads: the damaged file is kept beside (its kept copy made
    // before the file is replaced, so nothing is lost if the game stops midway) and replaced by
    // the backup's bytes.
    static std::optional<T> RestoreBackup(const std::filesystem::path& path, const std::string& why) {
        const std::filesystem::path backup = BackupPathOf(path);
        std::string bytes;
        std::optional<T> record;
        try {
            bytes = ReadWholeFile(backup);
            record = DataCodec<T>::Decode(bytes);
        } catch (...) {
            return std::nullopt;
        }
        Log::Warning("cannot load " + path.string() + ": " + why + "; loaded its backup " +
                     backup.filename().string());
        KeepDamagedFile(path, true, KeepBy::Copy);
        try {
            WriteFileAtomically(path, bytes);
        } catch (const std::exception& e) {
            Log::Warning(std::string("cannot restore the backup: ") + e.what());
        }
        return record;
    }
};

}  // namespace boltsquad
