#pragma once
// The window's frames, one after another: the window's events to engine input and notices, a
// step of the engine, the drawing, the screenshots asked for and the pacing. RunWindow opens
// the window and makes the engine and the renderer; the loop plays frames on them until the
// window closes, the frame count is reached or the script is over.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "backend/event_mapper.h"
#include "backend/frame_stats.h"
#include "backend/gl_program.h"
#include "backend/screen_notice.h"

namespace boltsquad {

class GameController;
class Engine;
class SceneRenderer;
class WindowScript;
struct WindowOptions;

// What the script's window commands and the keys ask of the loop.
struct WindowRequests {
    std::optional<std::filesystem::path> Screenshot;  // written after the next frame is drawn
    bool Overlay = false;                             // the frame figures on top
};

class WindowLoop {
public:
    WindowLoop(SDL_Window* window, Engine& engine, SceneRenderer& renderer, GameController& controller,
               const WindowOptions& options, WindowRequests& requests, bool vsync);
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Starts the game, plays the frames, then writes the final screenshot and the figures.
    // 0, or 1 when the final screenshot cannot be written.
    int Run();

private:
    // Maps the window's events into `events`, delivers the notices and writes the input;
    // false when the window is to close.
    bool PollEvents(WindowEvents& events);
    void HandleNotices(const WindowEvents& events);
    // Steps the engine for one drawn frame, playing the script's step before each engine step:
    // one step of the frame's time, or of a fixed frame, or in paced runs as many fixed frames as
    // are due. The sample gets the frame's and the update's figures; false once the script is over.
    bool Step(FrameSample& sample);
    // How many fixed frames the clock has made due since the last drawn frame (paced runs).
    int PacedStepsDue();
    void Draw(FrameSample& sample);
    // The screenshots asked for, the swap, and the pacing without vsync.
    void Present(const WindowEvents& events);
    int Finish();
    // Also tells the mapper the window's and the drawable's sizes.
    glm::ivec2 DrawableSize();

    SDL_Window* _window;
    Engine& _engine;
    SceneRenderer& _renderer;
    GameController& _controller;
    const WindowOptions& _options;
    WindowRequests& _requests;
    // The F12 screenshot's confirmation, on screen for a moment.
    ScreenNotice _notice;
    WindowScript* _script;
    const bool _vsync;
    // Scripted and counted runs step fixed frames so that they repeat exactly.
    const bool _fixedStep;
    // Fixed frames at the clock's pace (WindowOptions::PacedFixedFrames).
    const bool _paced;
    std::chrono::steady_clock::time_point _pacedStart;
    std::int64_t _pacedSteps = 0;

    EventMapper _mapper;
    FrameStats _stats;
    DrawCounter _counter;
    bool _paused = false;
    glm::ivec2 _size{1};
    std::chrono::steady_clock::time_point _last;        // the previous frame's start
    std::chrono::steady_clock::time_point _frameStart;  // this frame's
};

}  // namespace boltsquad
