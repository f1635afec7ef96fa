#pragma once
// The store of whole records kept in files of their own: one file per record type, named
// after the type, in the persistent data folder. A record type takes part by specialising
// DataCodec with its simple name and its encoding:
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

#include "engine/core/data_folder.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {

template <class T>
struct DataCodec;

// The whole content of a file, refusing files above `maxBytes` and anything but a regular file
// (ReadFileSafely: a link is refused unless `links` says to follow it). Throws
// std::runtime_error saying why (without the path, which the caller names).
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = 16u << 20,
                          Links links = Links::Refuse);
// Removes a file; a missing file is not an error. Throws std::filesystem::filesystem_error.
void DeleteFileIfPresent(const std::filesystem::path& path);
// Logs the failure of a load: the plain line "Data not found", then a warning saying why.
void LogDataNotFound(const std::filesystem::path& path, std::string_view why);

template <class T>
class Data {
public:
    static constexpr std::string_view FILE_FORMAT = ".save";

    // Composed anew on every call, so a change of the data folder takes effect at once.
    static std::filesystem::path FilePath() {
        std::string name(DataCodec<T>::Name);
        name += FILE_FORMAT;
        return DataFolder::Path() / name;
    }

    // Replaces the file atomically: a reader sees the old record or the new one, never a part.
    // Failures (a full or read-only storage) throw.
    static void SaveData(const T& record) { WriteFileAtomically(FilePath(), DataCodec<T>::Encode(record)); }

    // The stored record, or a new one when there is none or it cannot be read. An unreadable
    // file is moved aside first (KeepDamagedFile). Never throws.
    static T LoadData() {
        std::filesystem::path path;
        try {
            path = FilePath();
            return DataCodec<T>::Decode(ReadWholeFile(path));
        } catch (const std::exception& e) {
            LogDataNotFound(path, e.what());
        } catch (...) {
            LogDataNotFound(path, "unknown failure");
        }
        if (!path.empty()) KeepDamagedFile(path);
        return T();
    }

    static void DeleteData() { DeleteFileIfPresent(FilePath()); }

    // The same end state as deleting and then saving, but through one atomic replacement, so
    // that a failed write leaves the old file rather than none.
    static void ResetData(const T& record) { SaveData(record); }
};

}  // namespace boltsquad
