#pragma once
// Scripted input: presses, moves, releases, keys and axes scheduled at frame numbers, for tests
// and automated play. A step scheduled for frame N is written at the start of frame N (the
// frame in which Time::FrameCount() reads N), so the frame's code sees it at once; the input
// rules of InputSystem apply as for any writer (a release in the frame of its press waits one
// frame). Steps for frames already past are written at the start of the next frame.
//
//     auto& script = engine.System<ScriptedInput>();
//     script.Tap(10, {270, 480}).Drag(20, {100, 300}, {400, 300}, 10).KeyTap(40, "Space");
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"

namespace boltsquad {

class InputSystem;

class ScriptedInput : public EngineSystem {
public:
    explicit ScriptedInput(Engine& engine);
    // Before the input system applies the frame's writes.
    int Order() const override { return -2000; }
    void OnFrameBegin() override;

    // Moves the pointer to `at` and presses the button.
    ScriptedInput& Press(std::int64_t frame, glm::vec2 at, int button = 0);
    ScriptedInput& Move(std::int64_t frame, glm::vec2 to);
    ScriptedInput& Release(std::int64_t frame, int button = 0);
    // Moves the pointer to `at`, then releases.
    ScriptedInput& Release(std::int64_t frame, glm::vec2 at, int button = 0);
    // Press at `frame`, release at frame + 1.
    ScriptedInput& Tap(std::int64_t frame, glm::vec2 at, int button = 0);
    // Press at `from` at `frame`, move in a straight line to `to` over `frames` frames (one move a
    // frame), release at `to` in the frame after the last move.
    ScriptedInput& Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to, int frames, int button = 0);
    ScriptedInput& KeyDown(std::int64_t frame, std::string key);
    ScriptedInput& KeyUp(std::int64_t frame, std::string key);
    // Down at `frame`, up at frame + 1.
    ScriptedInput& KeyTap(std::int64_t frame, std::string key);
    ScriptedInput& SetAxis(std::int64_t frame, std::string axis, float value);
    // Touches by id; the first touch down drives the primary button, as the window's do.
    ScriptedInput& TouchBegin(std::int64_t frame, int id, glm::vec2 at);
    ScriptedInput& TouchMove(std::int64_t frame, int id, glm::vec2 to);
    ScriptedInput& TouchEnd(std::int64_t frame, int id);
    // Touch `id` begins at `frame` and ends at frame + 1.
    ScriptedInput& TouchTap(std::int64_t frame, glm::vec2 at, int id = 0);
    // The game controller: plugged in and out, its buttons, its left stick.
    ScriptedInput& PadConnect(std::int64_t frame, std::string name = "scripted controller");
    ScriptedInput& PadDisconnect(std::int64_t frame);
    ScriptedInput& PadDown(std::int64_t frame, PadButton button);
    ScriptedInput& PadUp(std::int64_t frame, PadButton button);
    // Down at `frame`, up at frame + 1.
    ScriptedInput& PadTap(std::int64_t frame, PadButton button);
    ScriptedInput& PadStick(std::int64_t frame, glm::vec2 stick);

    // Steps not yet written.
    int PendingSteps() const { return static_cast<int>(_steps.size()); }
    bool Done() const { return _steps.empty(); }
    // The frame of the last scheduled step, or -1 when none is pending.
    std::int64_t LastFrame() const;
    void Clear() { _steps.clear(); }

private:
    struct Step {
        enum class Kind {
            Move,
            Press,
            Release,
            KeyDown,
            KeyUp,
            Axis,
            TouchBegin,
            TouchMove,
            TouchEnd,
            PadConnect,
            PadDisconnect,
            PadDown,
            PadUp,
            PadStick
        };
        std::int64_t Frame;
        std::int64_t Sequence;  // keeps steps of one frame in the order they were scheduled
        Kind What;
        glm::vec2 Position{0};
        int Button = 0;  // or the touch's id, or the controller's button
        std::string Name{};
        float Value = 0;
    };
    ScriptedInput& Add(Step step);

    Engine& _engine;
    InputSystem* _input;
    std::vector<Step> _steps;  // sorted by (Frame, Sequence)
    std::int64_t _sequence = 0;
};

}  // namespace boltsquad
