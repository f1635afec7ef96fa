#pragma once
// A fresh data folder for one headless session (a checker's session, a simulated game): made in
// the system's temporary folder and removed with everything in it when it goes. The session's
// game is given its path.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace boltsquad {

class SessionFolder {
public:
    explicit SessionFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~SessionFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

    // Empty when the folder could not be made (the game then uses the default folder).
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace boltsquad
