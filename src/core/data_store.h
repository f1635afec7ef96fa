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

#include "engine/core/file_write.h"
#include "engine/core/log.h"

namespace boltsquad {

template <class T>
struct DataCodec;

// Removes a file; a missing file is not an error. Throws std::filesystem::filesystem_error.
void DeleteFileIfPresent(const std::filesystem::path& path);
// Logs the failure of a load: the plain line "Data not found", then a warning saying why.
void LogDataNotFound(const std::filesystem::path& path, std::string_view why);
// Moves a file that exists but could not be loaded aside ("MainModel.save.damaged", then
// "….damaged-2", …), so that the next save does not overwrite what may still be recovered by
// hand. Only regular files move; a failure to move is a warning. Answers the new path, or none.
std::optional<std::filesystem::path> KeepDamagedFile(const std::filesystem::path& path);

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

    // Replaces the file atomically: a reader sees the old record or the new one, never a part.
    // Failures (a full or read-only storage) throw.
    static void SaveData(const std::filesystem::path& folder, const T& record) {
        WriteFileAtomically(FilePath(folder), DataCodec<T>::Encode(record));
    }

    // The stored record, or a new one when there is none or it cannot be read. An unreadable
    // file is moved aside first (KeepDamagedFile). Never throws.
    static T LoadData(const std::filesystem::path& folder) {
        std::filesystem::path path;
        try {
            path = FilePath(folder);
            return DataCodec<T>::Decode(ReadWholeFile(path));
        } catch (const std::exception& e) {
            LogDataNotFound(path, e.what());
        } catch (...) {
            LogDataNotFound(path, "unknown failure");
        }
        if (!path.empty()) KeepDamagedFile(path);
        return T();
    }

    static void DeleteData(const std::filesystem::path& folder) { DeleteFileIfPresent(FilePath(folder)); }

    // The same end state as deleting and then saving, but through one atomic replacement, so
    // that a failed write leaves the old file rather than none.
    static void ResetData(const std::filesystem::path& folder, const T& record) { SaveData(folder, record); }
};

}  // namespace boltsquad
