#pragma once
// The persistent data folder, where the save file, the preferences, analytics and the log live.
#include <filesystem>

namespace boltsquad {

// The persistent data folder: --data-dir, else $BOLTSQUAD_DATA_DIR, else
// $XDG_DATA_HOME/boltsquad, else ~/.local/share/boltsquad. Created on first use.
class DataFolder {
public:
    static std::filesystem::path Path();
    // Overrides the folder (the command line and tests); an empty path goes back to the default.
    static void Set(const std::filesystem::path& path);
    static std::filesystem::path Default();
};

}  // namespace boltsquad
