#pragma once
// A fresh, empty data folder for one test: made in the system's temporary folder and removed when
// it goes. A test hands it to its game (GameOptions::Folder) or its engine (DataFolder::Set).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace boltsquad::testing {

class TemporaryDataFolder {
public:
    explicit TemporaryDataFolder(const std::string& prefix = "boltsquad-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        _path = pattern;
    }
    ~TemporaryDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace boltsquad::testing
