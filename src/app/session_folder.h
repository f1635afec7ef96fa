#pragma once
// A fresh data folder for one headless session (a checker's session, a simulated game): made in
// the system's temporary folder, set as the game's data folder with the log written into it,
// and removed with everything in it when it goes.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace boltsquad {

class SessionFolder {
public:
    explicit SessionFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) _path = pattern;
        DataFolder::Set(_path);
        Log::SetFile(_path.empty() ? std::filesystem::path() : _path / "boltsquad.log");
    }
    ~SessionFolder() {
        Log::SetFile({});
        DataFolder::Set({});
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

private:
    std::filesystem::path _path;
};

}  // namespace boltsquad
