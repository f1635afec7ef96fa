#include "backend/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include <SDL.h>
#include <epoxy/gl.h>

#include "backend/controller_rumble.h"
#include "backend/event_mapper.h"
#include "backend/frame_stats.h"
#include "backend/scene_renderer.h"
#include "backend/screenshot.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace boltsquad {
namespace {

constexpr float FixedFrame = 1.0f / 60.0f;

void SetContextAttributes(bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // The shadow pass gathers blob coverage in the framebuffer's alpha.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

// The window and its context, released in the right order on every path out.
struct WindowHandle {
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    ~WindowHandle() {
        if (Context) SDL_GL_DeleteContext(Context);
        if (Window) SDL_DestroyWindow(Window);
    }
    bool Open(const char* title, int width, int height, Uint32 flags) {
        for (bool multisample : {true, false}) {
            SetContextAttributes(multisample);
            Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | flags);
            if (!Window) continue;
            Context = SDL_GL_CreateContext(Window);
            if (Context) return true;
            SDL_DestroyWindow(Window);
            Window = nullptr;
        }
        return false;
    }
};

struct SdlSession {
    bool Started = false;
    explicit SdlSession(Uint32 flags) { Started = SDL_Init(flags) == 0; }
    ~SdlSession() {
        if (Started) SDL_Quit();
    }
};

// Shrinks the size (keeping its shape) so that the window fits the screen's usable area.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double scale =
        std::min({1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
    if (scale >= 1) return;
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    Log::Info("backend: the window is scaled to " + std::to_string(width) + "x" + std::to_string(height) +
              " to fit the screen");
}

// Without a display SDL falls back to drivers whose windows nobody sees.
bool ShowsOnScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
        h <= 0 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

bool CanOpenWindow() {
    SdlSession sdl(SDL_INIT_VIDEO);
    if (!sdl.Started || !ShowsOnScreen()) return false;
    WindowHandle handle;
    return handle.Open("boltsquad", 64, 64, SDL_WINDOW_HIDDEN);
}

int RunWindow(const WindowOptions& options) {
    int width = 540, height = 960;
    if (!ParseWindowSize(options.Size, width, height))
        Log::Warning("backend: the window size \"" + options.Size + "\" is not WIDTHxHEIGHT; using 540x960");

    std::optional<std::filesystem::path> scriptShot;
    bool overlay = false;
    WindowScript* script = options.Script;
    const bool scripted = script != nullptr;
    if (scripted) {
        script->AddCommand("screenshot", 1, [&](const std::vector<std::string>& args) {
            scriptShot = args.at(0);
            return std::string();
        });
        // The same as F3: shows or hides the frame figures.
        script->AddCommand("overlay", 0, [&](const std::vector<std::string>&) {
            overlay = !overlay;
            return std::string();
        });
        if (!script->Prepare()) return 2;
    }

    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (!sdl.Started) {
        Log::Warning(std::string("backend: no window: ") + SDL_GetError());
        return 1;
    }
    if (!ShowsOnScreen()) {
        // An unseen window could not be closed; counted and scripted runs end by themselves.
        if (options.Frames < 0 && !scripted) {
            Log::Warning(
                "backend: no display to open the window on; use --headless, or give --frames or --script");
            return 1;
        }
        Log::Info(std::string("backend: no display; drawing off screen (") + SDL_GetCurrentVideoDriver() +
                  ")");
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (ShowsOnScreen()) FitToDisplay(width, height);
    WindowHandle handle;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!handle.Open("Boltsquad", width, height, flags)) {
        Log::Warning(std::string("backend: cannot open an OpenGL 3.3 window: ") + SDL_GetError());
        return 1;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) Log::Info("backend: no vsync on this display");
    Log::Info(std::string("backend: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    int result = 0;
    {
        Engine engine;
        SceneRenderer renderer;
        if (!renderer.Create(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"))
            Log::Warning("backend: some of the drawing is unavailable; see the lines above");
        ControllerRumble rumble;
        EventMapper mapper;
        FrameStats stats;
        DrawCounter counter;
        bool paused = false;

        auto drawableSize = [&] {
            glm::ivec2 window, drawable;
            SDL_GetWindowSize(handle.Window, &window.x, &window.y);
            SDL_GL_GetDrawableSize(handle.Window, &drawable.x, &drawable.y);
            mapper.SetSizes(window, drawable);
            return glm::max(drawable, glm::ivec2(1));
        };
        glm::ivec2 size = drawableSize();
        Screen::SetSize(size.x, size.y);
        if (scripted) script->Attach(engine);
        if (options.StartGame) options.StartGame(engine);

        auto draw = [&](FrameSample& sample) {
            counter.Reset();
            const double start = ThreadCpuSeconds();
            renderer.Draw(engine, size, overlay ? stats.OverlayLines() : std::vector<std::string>{}, counter);
            sample.GlMs = counter.GlSeconds * 1000;
            sample.BackendMs = (ThreadCpuSeconds() - start) * 1000 - sample.GlMs;
            sample.PrepareMs = renderer.LastPrepareMs();
            sample.DrawCalls = counter.DrawCalls;
            sample.Objects = renderer.LastObjectCount();
        };

        auto last = std::chrono::steady_clock::now();
        const bool fixedStep = options.Frames >= 0 || scripted;
        for (int frame = 0; options.Frames < 0 || frame < options.Frames; ++frame) {
            WindowEvents events;
            SDL_Event event;
            size = drawableSize();
            while (SDL_PollEvent(&event)) {
                mapper.Map(event, events);
                rumble.Handle(event);
            }
            for (AppNotice notice : events.Notices) {
                if (notice == AppNotice::FocusLost || notice == AppNotice::FocusGained)
                    engine.NotifyFocus(notice == AppNotice::FocusGained);
                else if ((notice == AppNotice::Paused) != paused) {
                    paused = notice == AppNotice::Paused;
                    engine.NotifyPause(paused);
                }
            }
            if (events.Quit) break;
            if (events.ToggleOverlay) overlay = !overlay;
            ApplyInput(events, engine.System<InputSystem>());
            size = drawableSize();
            Screen::SetSize(size.x, size.y);
            if (scripted && !script->Advance()) break;

            const auto now = std::chrono::steady_clock::now();
            FrameSample sample;
            sample.FrameMs = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            // Scripted and counted runs step fixed frames so that they repeat exactly.
            const float dt =
                fixedStep ? FixedFrame : std::clamp(static_cast<float>(sample.FrameMs / 1000), 0.0f, 0.05f);
            const double updateStart = ThreadCpuSeconds();
            engine.Step(dt);
            sample.UpdateMs = (ThreadCpuSeconds() - updateStart) * 1000;

            if (paused && !fixedStep) {
                // Minimised: nothing to see, so the frame is not drawn.
                SDL_Delay(static_cast<Uint32>(FixedFrame * 1000));
                continue;
            }
            draw(sample);
            stats.Add(sample);
            if (scriptShot) {
                CaptureFramebuffer(*scriptShot, size.x, size.y);
                scriptShot.reset();
            }
            if (events.Screenshot)
                CaptureFramebuffer(ScreenshotPath(DataFolder::Path(), std::time(nullptr)), size.x, size.y);
            SDL_GL_SwapWindow(handle.Window);
            if (!vsync && !fixedStep) {
                // Without vsync an interactive window would spin; hold it near 60 frames a second.
                const double spent =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
                if (spent < FixedFrame) SDL_Delay(static_cast<Uint32>((FixedFrame - spent) * 1000));
            }
        }

        if (!options.Screenshot.empty()) {
            // The back buffer is undefined after a swap: draw the final state once more to read it.
            FrameSample sample;
            draw(sample);
            if (!CaptureFramebuffer(options.Screenshot, size.x, size.y)) result = 1;
        }
        engine.NotifyQuit();
        if (scripted) script->Finish();
        if (options.Stats) std::printf("%s", stats.Summary().c_str());
    }
    return result;
}

}  // namespace boltsquad
