#pragma once
// A player's session kept as a script (`boltsquad --record FILE`): every input the game receives
// from outside (the window's mouse, keys and controller, or a script's), frame by frame, in the
// scripted-play syntax (script_runner.h), so that `--script FILE` plays it again to the same state.
//
//   # the opening comments: the version, the seed, the screen's size, the data it started from,
//   # and the command that replays it
//   resize W H               when the screen was not the headless one (540 × 960) at the start,
//                            and whenever it changed
//   wait N                   the frames that passed since the line before
//   press|move|release X Y   the primary pointer, in the screen's pixels from the bottom left
//   key down|up NAME
//   pad connect NAME, pad disconnect, pad down|up BUTTON, pad stick X Y
//   dump, reload             a recorded script's own, where it played them
//   dump                     at the end: the state the session ended in
//
// Inputs the game derives itself (the grid cursor's pointer) are not kept: the replay derives them
// again. Numbers keep every digit a float has, so the replay writes the very same input. The
// session's frames must be fixed ones for a replay to match, which the window makes them while it
// records (see WindowOptions::PacedFixedFrames).
//
// A game that starts from a save plays on from it: the save and the settings the session started
// with are copied beside the recording into FILE.data/, and the opening lines say how to replay
// from a copy of that folder. The file is written as the session goes (each line flushed), so a
// recording survives a crash of the game up to its last input.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/safe_file.h"
#include "engine/input/input.h"

namespace boltsquad {

class Engine;
struct ScriptCommand;

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (or empties) the recording at `file`; false, with `error` saying why, when it
    // cannot be written. Nothing else is written until Attach.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Starts hearing the engine's input, before its game starts: copies the data the game will
    // start from beside the recording.
    void Attach(Engine& engine);
    // The session opens the scene `name` rather than the game's (`--scene`): the opening lines'
    // replay command opens it too.
    void StartsIn(std::string name) { _scene = std::move(name); }
    // A script's command as it played: its dumps and reloads are kept.
    void Played(const ScriptCommand& command);
    // The end: the frames since the last line and a closing dump; lets go of the engine.
    void Finish();

    const std::filesystem::path& File() const { return _path; }
    // Where the starting data was copied; empty when the game started fresh.
    const std::filesystem::path& StartData() const { return _startData; }

private:
    void Heard(const InputSystem::Write& write);
    void FrameBegins();
    // Writes `line` after the wait that brings the script to this frame, the opening lines first.
    void Line(const std::string& line);
    void Open();
    void FlushMove();
    void Write(const std::string& text);
    void CopyStartData();

    std::filesystem::path _path;
    SafeFile _file;
    bool _failed = false;
    Engine* _engine = nullptr;
    bool _opened = false;  // the opening lines are written
    std::int64_t _lineFrame = 0;
    std::filesystem::path _startData;
    std::string _scene;
    glm::ivec2 _screen{0};
    // A pointer move not yet written: the press or release that often follows it carries it.
    std::optional<glm::vec2> _move;
    glm::vec2 _pointer{0};
    // What is held, so a "let go of everything" is written as the releases it makes.
    bool _primaryHeld = false;
    int _primaryTouch = -1;
    std::vector<std::string> _keysHeld;
    std::vector<int> _padHeld;
    glm::vec2 _stick{0};
    bool _lastWasDump = false;
    int _notKept = 0;  // writes the syntax has no command for (the other mouse buttons, axes)
};

}  // namespace boltsquad
