/*
 * Turns chained scheduling calls into one list of primitive steps, sorted by frame, and plays the
 * due ones into InputSystem as each frame begins. Gestures such as taps and drags are broken up
 * when they are scheduled, so playback knows nothing of them. Every scheduling method ends in Add,
 * which fixes a step's place, and OnFrameBegin consumes the list from its front.
 */
#include "engine/input/input_script.h"

#include <algorithm>

#include "engine/input/input.h"

namespace boltsquad {

// The input system is made here, not during a frame-begin pass over the systems.
ScriptedInput::ScriptedInput(Engine& engine) : _engine(engine), _input(&engine.System<InputSystem>()) {}

// Stamps the step with the next sequence number, overwriting the 0 the callers pass. Steps may be
// scheduled in any frame order, since each one is inserted at its sorted place.
ScriptedInput& ScriptedInput::Add(Step step) {
    step.Sequence = _sequence++;
    // The new step has the highest sequence number so far, so it lands behind the steps already
    // waiting for its frame: with frames 5, 10, 10, 20 pending, another step for 10 goes in at
    // index 3.
    auto at = std::upper_bound(_steps.begin(), _steps.end(), step, [](const Step& a, const Step& b) {
        return a.Frame != b.Frame ? a.Frame < b.Frame : a.Sequence < b.Sequence;
    });
    _steps.insert(at, std::move(step));
    return *this;
}

// The move is added first, so the pointer is already at `at` when the button goes down in the same
// frame.
ScriptedInput& ScriptedInput::Press(std::int64_t frame, glm::vec2 at, int button) {
    Add({frame, 0, Step::Kind::Move, at});
    return Add({frame, 0, Step::Kind::Press, at, button});
}

ScriptedInput& ScriptedInput::Move(std::int64_t frame, glm::vec2 to) {
    return Add({frame, 0, Step::Kind::Move, to});
}

// Adds no move, so the pointer stays where the steps before it left it; the empty position is not
// read on playback.
ScriptedInput& ScriptedInput::Release(std::int64_t frame, int button) {
    return Add({frame, 0, Step::Kind::Release, {}, button});
}

ScriptedInput& ScriptedInput::Release(std::int64_t frame, glm::vec2 at, int button) {
    Add({frame, 0, Step::Kind::Move, at});
    return Release(frame, button);
}

ScriptedInput& ScriptedInput::Tap(std::int64_t frame, glm::vec2 at, int button) {
    Press(frame, at, button);
    return Release(frame + 1, button);
}

ScriptedInput& ScriptedInput::Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to, int frames, int button) {
    // A count of zero or less becomes one, which keeps the division below valid and guarantees a
    // move that reaches `to`.
    frames = std::max(frames, 1);
    Press(frame, from, button);
    // The cast matters, as integer division would give 0 until the last move. A drag at frame 20
    // from x = 100 to x = 400 over 10 frames moves to 130 at frame 21 and to 400 at frame 30, and
    // is released at frame 31.
    for (int i = 1; i <= frames; ++i) Move(frame + i, from + (to - from) * (static_cast<float>(i) / frames));
    return Release(frame + frames + 1, to, button);
}

ScriptedInput& ScriptedInput::KeyDown(std::int64_t frame, std::string key) {
    return Add({frame, 0, Step::Kind::KeyDown, {}, 0, std::move(key)});
}

ScriptedInput& ScriptedInput::KeyUp(std::int64_t frame, std::string key) {
    return Add({frame, 0, Step::Kind::KeyUp, {}, 0, std::move(key)});
}

ScriptedInput& ScriptedInput::KeyTap(std::int64_t frame, std::string key) {
    // The first step takes a copy of the name because the second one moves it away.
    KeyDown(frame, key);
    return KeyUp(frame + 1, std::move(key));
}

ScriptedInput& ScriptedInput::SetAxis(std::int64_t frame, std::string axis, float value) {
    return Add({frame, 0, Step::Kind::Axis, {}, 0, std::move(axis), value});
}

// The touch id travels in the step's Button field, and OnFrameBegin hands it back as the id.
ScriptedInput& ScriptedInput::TouchBegin(std::int64_t frame, int id, glm::vec2 at) {
    return Add({frame, 0, Step::Kind::TouchBegin, at, id});
}

ScriptedInput& ScriptedInput::TouchMove(std::int64_t frame, int id, glm::vec2 to) {
    return Add({frame, 0, Step::Kind::TouchMove, to, id});
}

ScriptedInput& ScriptedInput::TouchEnd(std::int64_t frame, int id) {
    return Add({frame, 0, Step::Kind::TouchEnd, {}, id});
}

ScriptedInput& ScriptedInput::TouchTap(std::int64_t frame, glm::vec2 at, int id) {
    TouchBegin(frame, id, at);
    return TouchEnd(frame + 1, id);
}

ScriptedInput& ScriptedInput::PadConnect(std::int64_t frame, std::string name) {
    return Add({frame, 0, Step::Kind::PadConnect, {}, 0, std::move(name)});
}

ScriptedInput& ScriptedInput::PadDisconnect(std::int64_t frame) {
    return Add({frame, 0, Step::Kind::PadDisconnect});
}

// The enum is stored as an int in the shared Button field and cast back on playback.
ScriptedInput& ScriptedInput::PadDown(std::int64_t frame, PadButton button) {
    return Add({frame, 0, Step::Kind::PadDown, {}, static_cast<int>(button)});
}

ScriptedInput& ScriptedInput::PadUp(std::int64_t frame, PadButton button) {
    return Add({frame, 0, Step::Kind::PadUp, {}, static_cast<int>(button)});
}

ScriptedInput& ScriptedInput::PadTap(std::int64_t frame, PadButton button) {
    PadDown(frame, button);
    return PadUp(frame + 1, button);
}

ScriptedInput& ScriptedInput::PadStick(std::int64_t frame, glm::vec2 stick) {
    return Add({frame, 0, Step::Kind::PadStick, stick});
}

std::int64_t ScriptedInput::LastFrame() const { return _steps.empty() ? -1 : _steps.back().Frame; }

// Writes the steps that are due, in list order, then drops them. With steps at frames 3, 7 and 12
// and the current frame 7, the first two are written and one stays pending.
void ScriptedInput::OnFrameBegin() {
    const std::int64_t now = Time::FrameCount(_engine);
    auto& input = *_input;
    std::size_t done = 0;
    // Calls made from this loop must not schedule steps: an insertion could reallocate the list
    // under `s` and shift the entries that `done` counts.
    for (; done < _steps.size() && _steps[done].Frame <= now; ++done) {
        const Step& s = _steps[done];
        switch (s.What) {
            case Step::Kind::Move: input.SetPointer(s.Position); break;
            case Step::Kind::Press: input.PressButton(s.Button); break;
            case Step::Kind::Release: input.ReleaseButton(s.Button); break;
            case Step::Kind::KeyDown: input.KeyDown(s.Name); break;
            case Step::Kind::KeyUp: input.KeyUp(s.Name); break;
            case Step::Kind::Axis: input.SetAxis(s.Name, s.Value); break;
            case Step::Kind::TouchBegin: input.TouchBegin(s.Button, s.Position); break;
            case Step::Kind::TouchMove: input.TouchMove(s.Button, s.Position); break;
            case Step::Kind::TouchEnd: input.TouchEnd(s.Button); break;
            case Step::Kind::PadConnect: input.PadConnect(s.Name); break;
            case Step::Kind::PadDisconnect: input.PadDisconnect(); break;
            case Step::Kind::PadDown: input.PadButtonDown(static_cast<PadButton>(s.Button)); break;
            case Step::Kind::PadUp: input.PadButtonUp(static_cast<PadButton>(s.Button)); break;
            case Step::Kind::PadStick: input.SetPadStick(s.Position); break;
        }
    }
    _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace boltsquad
