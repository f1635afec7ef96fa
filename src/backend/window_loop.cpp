/*
 * Plays the window's frames: each one polls events, steps the engine, draws, and then captures and
 * swaps, and Finish closes the run. The order within a frame matters: notices and input reach the
 * engine before it steps, and pictures are read from the back buffer before the swap. The drawable
 * size read while polling serves the engine's screen, the drawing and the captures alike. A
 * frame's figures join the statistics after it is drawn, so the overlay shows those of earlier
 * frames.
 */
#include "backend/window_loop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "backend/game_controller.h"
#include "backend/scene_renderer.h"
#include "backend/screenshot.h"
#include "backend/window.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace boltsquad {
namespace {
constexpr float FixedFrame = 1.0f / 60.0f;
}

// A frame count or a script selects fixed steps, and paced frames are then off, so the two flags
// are never both set. A count of 0 is a count too: Run plays no frame and goes straight to Finish.
// _paced reads _fixedStep, which must stay declared before it.
WindowLoop::WindowLoop(SDL_Window* window, Engine& engine, SceneRenderer& renderer,
                       GameController& controller, const WindowOptions& options, WindowRequests& requests,
                       bool vsync)
    : _window(window),
      _engine(engine),
      _renderer(renderer),
      _controller(controller),
      _options(options),
      _requests(requests),
      _script(options.Script),
      _vsync(vsync),
      _fixedStep(options.Frames >= 0 || options.Script != nullptr),
      _paced(options.PacedFixedFrames && !_fixedStep) {}

int WindowLoop::Run() {
    _size = DrawableSize();
    Screen::SetSize(_engine, _size.x, _size.y);
    if (_script) _script->Attach(_engine);
    if (_options.StartGame) _options.StartGame();

    if (!_options.Notice.empty()) _notice.Show({_options.Notice});
    // The clocks start after StartGame, so the time it takes neither lengthens the first frame nor
    // makes paced steps due.
    _last = _pacedStart = std::chrono::steady_clock::now();
    for (int frame = 0; _options.Frames < 0 || frame < _options.Frames; ++frame) {
        WindowEvents events;
        if (!PollEvents(events)) break;
        FrameSample sample;
        if (!Step(sample)) break;
        // The engine has already stepped; only the drawing, the figures and the swap are left out.
        // Without a swap to wait on, the delay (16 ms after truncation) keeps the loop from
        // spinning. Scripted and counted runs draw even while paused.
        if (_paused && !_fixedStep) {
            // Minimised: nothing to see, so the frame is not drawn.
            SDL_Delay(static_cast<Uint32>(FixedFrame * 1000));
            continue;
        }
        Draw(sample);
        _stats.Add(sample);
        Present(events);
    }
    return Finish();
}

glm::ivec2 WindowLoop::DrawableSize() {
    glm::ivec2 window, drawable;
    SDL_GetWindowSize(_window, &window.x, &window.y);
    SDL_GL_GetDrawableSize(_window, &drawable.x, &drawable.y);
    _mapper.SetSizes(window, drawable);
    // A window that reports 0 by 0 still yields 1 by 1 here, while the mapper gets the sizes as
    // SDL reports them.
    return glm::max(drawable, glm::ivec2(1));
}

bool WindowLoop::PollEvents(WindowEvents& events) {
    _size = DrawableSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _mapper.Map(event, events);
        _controller.Map(event, events);
    }
    // Comes before the quit check, so notices are delivered even in the closing frame; that
    // frame's input is not applied.
    HandleNotices(events);
    if (events.Quit || (_options.QuitRequested && _options.QuitRequested())) return false;
    if (events.ToggleOverlay) _requests.Overlay = !_requests.Overlay;
    ApplyInput(events, _engine.System<InputSystem>());
    // The events may have resized the window.
    _size = DrawableSize();
    Screen::SetSize(_engine, _size.x, _size.y);
    return true;
}

void WindowLoop::HandleNotices(const WindowEvents& events) { DeliverNotices(events, _engine, _paused); }

int WindowLoop::PacedStepsDue() {
    // The first frame steps at once; a backlog of more than a few frames (a stall) is dropped.
    constexpr std::int64_t MostAtOnce = 4;
    const double elapsed = std::chrono::duration<double>(_frameStart - _pacedStart).count();
    // Counted from the start of the run, so rounding does not add up from frame to frame. At 0.04
    // s, 2.4 frames have passed and 3 steps are due; with 1 taken, 2 are played. If 61 are due and
    // 3 taken, the count jumps to 57 and 4 are played. A display faster than 60 Hz gets 0 steps on
    // some frames.
    const auto due = static_cast<std::int64_t>(elapsed / FixedFrame) + 1;
    if (due - _pacedSteps > MostAtOnce) _pacedSteps = due - MostAtOnce;
    const auto steps = static_cast<int>(std::max<std::int64_t>(0, due - _pacedSteps));
    _pacedSteps += steps;
    return steps;
}

bool WindowLoop::Step(FrameSample& sample) {
    _frameStart = std::chrono::steady_clock::now();
    sample.FrameMs = std::chrono::duration<double, std::milli>(_frameStart - _last).count();
    _last = _frameStart;
    const bool fixed = _fixedStep || _paced;
    // A slow frame is cut to 0.05 s: after a 200 ms stall the game runs late instead of making one
    // large jump.
    const float dt = fixed ? FixedFrame : std::clamp(static_cast<float>(sample.FrameMs / 1000), 0.0f, 0.05f);
    const int steps = _paced ? PacedStepsDue() : 1;
    const double updateStart = ThreadCpuSeconds();
    for (int i = 0; i < steps; ++i) {
        // Once the script is over, Run leaves the loop without drawing this frame; Finish draws
        // the final state if a picture is wanted.
        if (_script && !_script->Advance()) return false;
        _engine.Step(dt);
    }
    sample.UpdateMs = (ThreadCpuSeconds() - updateStart) * 1000;
    return true;
}

void WindowLoop::Draw(FrameSample& sample) {
    _counter.Reset();
    const double start = ThreadCpuSeconds();
    _renderer.SetNotice(_notice.Tick());
    _renderer.Draw(_engine, _size, _requests.Overlay ? _stats.OverlayLines() : std::vector<std::string>{},
                   _counter);
    sample.GlMs = _counter.GlSeconds * 1000;
    // The time spent in GL calls is taken out: 5 ms of drawing with 2 ms in GL leaves 3 ms.
    sample.BackendMs = (ThreadCpuSeconds() - start) * 1000 - sample.GlMs;
    sample.PrepareMs = _renderer.LastPrepareMs();
    sample.DrawCalls = _counter.DrawCalls;
    sample.Objects = _renderer.LastObjectCount();
}

void WindowLoop::Present(const WindowEvents& events) {
    if (_requests.Screenshot) {
        CaptureFramebuffer(*_requests.Screenshot, _size.x, _size.y);
        _requests.Screenshot.reset();
    }
    if (events.Screenshot) {
        const std::filesystem::path path = ScreenshotPath(DataFolder::Path(_engine), std::time(nullptr));
        const bool written = CaptureFramebuffer(path, _size.x, _size.y);
        // Shown after the capture, so the message is not in the picture it confirms; it appears
        // from the next drawn frame.
        _notice.Show(ScreenNotice::ForScreenshot(path.filename().string(), written));
    }
    SDL_GL_SwapWindow(_window);
    if (!_vsync && !_fixedStep) {
        // Without vsync an interactive window would spin; hold it near 60 frames a second.
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
        // Truncated to whole milliseconds: 10 ms spent leaves 6.67, and the wait asked for is 6.
        if (spent < FixedFrame) SDL_Delay(static_cast<Uint32>((FixedFrame - spent) * 1000));
    }
}

int WindowLoop::Finish() {
    int result = 0;
    // A script's last command may ask for a picture of a frame that will not come: the final
    // state is drawn for it.
    if (_requests.Screenshot) {
        FrameSample sample;
        Draw(sample);
        if (!CaptureFramebuffer(*_requests.Screenshot, _size.x, _size.y)) result = 1;
        _requests.Screenshot.reset();
    }
    if (!_options.Screenshot.empty()) {
        // The back buffer is undefined after a swap: draw the final state once more to read it.
        FrameSample sample;
        Draw(sample);
        if (!CaptureFramebuffer(_options.Screenshot, _size.x, _size.y)) result = 1;
    }
    // Comes after both pictures, so they show the state in which play ended. A failed picture
    // changes only the result; the steps from here on still run.
    _engine.NotifyQuit();
    if (_script) _script->Finish();
    if (_options.Stats) {
        std::printf("%s", _stats.Summary().c_str());
        std::printf("stats: pictures made textures %d\n", _renderer.PictureUploads());
    }
    return result;
}

}  // namespace boltsquad
