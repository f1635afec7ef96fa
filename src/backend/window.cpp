#include "backend/window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "backend/audio_mixer.h"
#include "backend/game_controller.h"
#include "backend/scene_renderer.h"
#include "backend/window_loop.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

// Must run before the window is created, because SDL chooses the pixel format at that moment.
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
    // The context goes first, while the window it was made for still exists.
    ~WindowHandle() {
        if (Context) SDL_GL_DeleteContext(Context);
        if (Window) SDL_DestroyWindow(Window);
    }
    // Tries four-sample antialiasing first, then none. The window is made anew for the second try,
    // since the sample count belongs to its pixel format. On failure both members are null again,
    // so the destructor has nothing to release.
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

// Must be declared before any WindowHandle, so that SDL_Quit runs after the window is destroyed.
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
    // The smaller ratio wins, and 1.0 keeps the window from growing. A 540x960 window on a usable
    // height of 720 gets 720 / 960 = 0.75 and becomes 405x720.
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

// The commands that only a window can carry out; they take effect between frames.
void AddWindowCommands(WindowScript& script, WindowRequests& requests) {
    // Both commands keep a reference to the requests, which must outlive any playing of the
    // script.
    script.AddCommand("screenshot", 1, [&requests](const std::vector<std::string>& args) {
        requests.Screenshot = args.at(0);
        return std::string();
    });
    // The same as F3: shows or hides the frame figures.
    script.AddCommand("overlay", 0, [&requests](const std::vector<std::string>&) {
        requests.Overlay = !requests.Overlay;
        return std::string();
    });
}

}  // namespace

// The fourth conversion catches trailing text: "540x960" fills three fields and passes, "540x960p"
// fills four and "540x" two, so both are refused. The outputs change just on success, which lets a
// caller put its defaults in them beforehand.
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

// Tries the real thing with a small hidden window, then releases it. SDL_Quit on the way out
// closes all of SDL, so this must not be called while RunWindow is active.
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

    WindowRequests requests;
    WindowScript* script = options.Script;
    const bool scripted = script != nullptr;
    if (scripted) {
        AddWindowCommands(*script, requests);
        if (!script->Prepare()) return 2;
    }

    // The app handles the quit signals itself; SDL's own handlers would only turn two of them
    // into a quit event.
    if (options.QuitRequested) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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

    if (!options.Game) {
        Log::Warning("backend: no game to play");
        return 1;
    }
    Engine& engine = *options.Game;
    // Declared after the window, so that they go while its context is still current.
    SceneRenderer renderer;
    if (!renderer.Create(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"))
        Log::Warning("backend: some of the drawing is unavailable; see the lines above");
    GameController controller(engine);
    AudioMixer audio(engine);
    WindowLoop loop(handle.Window, engine, renderer, controller, options, requests, vsync);
    return loop.Run();
}

}  // namespace boltsquad
