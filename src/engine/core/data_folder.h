#pragma once
// The persistent data folder, where the save file, the preferences, analytics and the log live.
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/file_write.h"
#include "engine/core/safe_file.h"

namespace boltsquad {

// An engine's choice of data folder (a system of the engine): empty for the default.
class DataFolderChoice : public EngineSystem {
public:
    std::filesystem::path Folder;
    // Whether the game's saves are synced to the storage: a folder that goes with the program
    // (a simulated game's) needs no sync.
    FileSync Sync = FileSync::Synced;
};

// A game's persistent data folder: the one its engine is given (--data-dir, a session's own
// folder, a test's), else $BOLTSQUAD_DATA_DIR, else $XDG_DATA_HOME/boltsquad, else
// ~/.local/share/boltsquad. Created on first use.
class DataFolder {
public:
    static std::filesystem::path Path(Engine& engine);
    // Sets the engine's folder; an empty path goes back to the default. The preferences are read
    // again from the new folder.
    static void Set(Engine& engine, const std::filesystem::path& path);
    // How the engine's saves are written (synced unless set otherwise).
    static FileSync Sync(Engine& engine) { return engine.System<DataFolderChoice>().Sync; }
    static void SetSync(Engine& engine, FileSync sync) { engine.System<DataFolderChoice>().Sync = sync; }
    static std::filesystem::path Default();
    // `chosen`, or the default when it is empty; created when missing (a tool without an engine).
    static std::filesystem::path Made(const std::filesystem::path& chosen);
};

// An advisory lock on a data folder (an exclusive flock of "boltsquad.lock" in it), held for the
// object's life, so that a second game on the same folder can warn that their saves will
// overwrite each other. It stops nobody: a game that cannot take it plays on.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder`; false when another holder has it, or when it cannot be taken
    // at all (Problem() then says why: the folder cannot be made, the lock's name holds a folder).
    bool Acquire(const std::filesystem::path& folder);
    void Release();
    bool Held() const { return _file.IsOpen(); }
    // Why the last Acquire could not take the lock for a reason other than another holder;
    // empty when another holder has it.
    const std::string& Problem() const { return _problem; }

private:
    SafeFile _file;
    std::string _problem;
};

}  // namespace boltsquad
