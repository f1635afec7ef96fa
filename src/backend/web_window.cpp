/*
 * Runs the game inside a browser page, driven by callbacks instead of a loop of its own.
 * RunWebWindow makes one WebWindow, opens the context and mounts the storage; the storage's answer
 * starts the game and the animation frames. Browser events gather in a pending list that the next
 * frame takes over, while focus and visibility notices go straight to the engine. A frame updates
 * the size, applies input, steps the engine and draws. A counted or scripted run ends itself
 * through Finish. The page holds the window's address and passes it back with its questions.
 */
#include "backend/web_window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "backend/frame_stats.h"
#include "backend/gl_api.h"
#include "backend/page_input.h"
#include "backend/scene_renderer.h"
#include "backend/web_audio.h"
#include "backend/window.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

// The page's side, in web/library.js.
extern "C" {
void boltsquad_page_attach(void* game);
void boltsquad_page_loaded();
void boltsquad_page_drawn(int frames);
void boltsquad_page_finished();
void boltsquad_page_fail(const char* problem);
void boltsquad_page_script_dump(const char* line);
void boltsquad_storage_mount(void* game, const char* folder);
}

namespace boltsquad {
namespace {

constexpr float FixedFrame = 1.0f / 60.0f;
constexpr const char* Canvas = "#canvas";

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// Everything the page's game is: made once when the page starts and kept until it closes, so
// the browser's callbacks always find it (it is never deleted).
class WebWindow {
public:
    // `options.Game` is the engine the page plays, never null.
    explicit WebWindow(WebWindowOptions options)
        : _options(std::move(options)),
          _fixedStep(_options.Frames >= 0 || _options.Script != nullptr),
          _engine(*_options.Game) {}
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // The context, the renderer and the page's events; false, said on the page, without WebGL 2.
    bool Open();
    // Call it after Open has succeeded. The answer comes back later through
    // boltsquad_page_storage_loaded, and the game does not start before it.
    void MountStorage() { boltsquad_storage_mount(this, _options.DataFolder.c_str()); }
    // The data folder's first load is over; the game starts.
    void StorageLoaded(bool ok, const std::string& problem);
    void StorageFailed(const std::string& problem);

    // Kept in the same string as FrameFigures, so the next call of either replaces the text; the
    // page has to copy what it needs before asking again.
    const std::string& Dump() {
        _text = _options.Dump ? _options.Dump() : std::string("{}");
        return _text;
    }
    const std::string& FrameFigures() {
        _text = _stats.Summary();
        return _text;
    }

private:
    // The browser's loop takes a plain function and a pointer, so the window travels as that
    // pointer.
    static void OnFrame(void* self) { static_cast<WebWindow*>(self)->Frame(); }
    void Frame();
    void Draw(FrameSample& sample);
    // The canvas's drawing buffer follows its size on the page and the device's pixel ratio.
    void UpdateSize();
    // Notices take effect at once: a hidden page gets no frames, and it must save now.
    void Deliver(WindowEvents& events);
    void Finish();
    void AddScriptCommands();
    void ListenToThePage();

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    // Must stay declared before _fixedStep and _engine: members are initialised in declaration
    // order, and both read _options after the argument has been moved into it.
    WebWindowOptions _options;
    const bool _fixedStep;
    Engine& _engine;
    SceneRenderer _renderer;
    // Made in Open rather than with the window, so a page without a usable context never becomes
    // the engine's audio sink.
    std::unique_ptr<WebAudio> _audio;
    PageInput _input;
    WindowEvents _pending;  // the page's events since the last frame
    FrameStats _stats;
    DrawCounter _counter;
    glm::ivec2 _size{1};
    bool _overlay = false;
    bool _paused = false;
    bool _started = false;
    bool _finished = false;
    // Counts engine steps, not drawn frames: with three steps per frame it grows by three for one
    // drawing.
    int _frames = 0;
    Clock::time_point _last;
    std::string _text;  // the last answer to the page, alive until its next question
};

// The order matters: the context comes first because the renderer creates its resources in it, and
// the page gets the window's address and the event callbacks only once nothing can fail any more.
// On false the caller does not mount the storage, so the game never starts.
bool WebWindow::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The shadow pass gathers blob coverage in the drawing buffer's alpha; the frame ends opaque.
    attributes.alpha = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The buffer's contents are not kept once the browser has shown them, so a frame cannot build
    // on the previous one and has to be drawn whole.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(Canvas, &attributes);
    // A handle of zero or below is an error code, not a context.
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Warning("backend: this browser gives the page no WebGL 2 context");
        boltsquad_page_fail(
            "Boltsquad needs WebGL 2, which this browser does not offer or has switched off.");
        return false;
    }
    Log::Info(std::string("backend: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Not fatal: the game still runs with whatever part of the drawing could be made.
    if (!_renderer.Create(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"))
        Log::Warning("backend: some of the drawing is unavailable; see the lines above");
    _audio = std::make_unique<WebAudio>(_engine);
    if (_options.Script) {
        AddScriptCommands();
        if (!_options.Script->Prepare()) {
            boltsquad_page_fail("The script in the page's address cannot be played; the console says why.");
            return false;
        }
    }
    boltsquad_page_attach(this);
    ListenToThePage();
    // Gives the engine and the input the real canvas size before the first scene starts, which is
    // earlier than the first frame.
    UpdateSize();
    return true;
}

void WebWindow::AddScriptCommands() {
    // The desktop window's commands, so that its scripts play here too.
    _options.Script->AddCommand("overlay", 0, [this](const std::vector<std::string>&) {
        _overlay = !_overlay;
        return std::string();
    });
    _options.Script->AddCommand("screenshot", 1, [](const std::vector<std::string>& args) {
        Log::Info("backend: no screenshot " + args.at(0) + " in the browser; the page's own tools take them");
        return std::string();
    });
}

void WebWindow::ListenToThePage() {
    emscripten_set_mousedown_callback(Canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(Canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(Canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(Canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(Canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(Canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(Canvas, this, EM_TRUE, OnTouch);
    // Keys, blur and focus are listened for on the window because a canvas gets key events only
    // while it has the focus itself.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

// The canvas fills the page from its top left, so positions in the page are positions on it.
EM_BOOL WebWindow::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& window = *static_cast<WebWindow*>(self);
    const glm::vec2 at(static_cast<float>(event->clientX), static_cast<float>(event->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) window._input.MouseMove(at, window._pending);
    else window._input.MouseButton(event->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, at, window._pending);
    // Tells the browser the event is consumed, so it does not do its own default action with it.
    return EM_TRUE;
}

// Taking a touch from the browser also stops the mouse events it would make up from it, and the
// page's scrolling and zooming by gestures.
EM_BOOL WebWindow::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& window = *static_cast<WebWindow*>(self);
    // A cancelled touch also counts as End, so a finger the browser takes away does not stay
    // pressed in the game.
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Begin
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Move
                                                                  : TouchPhase::End;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not cause this event. When a second finger lands
        // while the first rests, a touchstart lists two points with one changed, and only that one
        // may begin.
        if (!touch.isChanged) continue;
        window._input.Touch(phase, touch.identifier,
                            {static_cast<float>(touch.clientX), static_cast<float>(touch.clientY)},
                            window._pending);
    }
    return EM_TRUE;
}

// Only keys the input takes are kept from the browser; the others keep their usual effect on the
// page.
EM_BOOL WebWindow::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& window = *static_cast<WebWindow*>(self);
    return window._input.Key(event->key, event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat,
                             window._pending)
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL WebWindow::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& window = *static_cast<WebWindow*>(self);
    // A separate list rather than _pending, because Deliver must act on the notices now and not at
    // the next frame.
    WindowEvents events;
    window._input.Focus(type == EMSCRIPTEN_EVENT_FOCUS, events);
    window.Deliver(events);
    return EM_FALSE;
}

EM_BOOL WebWindow::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& window = *static_cast<WebWindow*>(self);
    WindowEvents events;
    window._input.Visibility(event->hidden, events);
    window.Deliver(events);
    return EM_FALSE;
}

// Splits what an event caused: the input waits in _pending for the next frame, in order after what
// is already there, and the notices reach the engine before this returns.
void WebWindow::Deliver(WindowEvents& events) {
    _pending.Input.insert(_pending.Input.end(), events.Input.begin(), events.Input.end());
    // Before the game starts, and after it ends, there is no one to tell.
    if (_started && !_finished) DeliverNotices(events, _engine, _paused);
}

// Works in two units: page events come in CSS pixels, while drawing and the engine's screen use
// device pixels. A canvas of 360 by 640 at a ratio of 3 gives a buffer of 1080 by 1920. PageInput
// gets both sizes.
void WebWindow::UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(Canvas, &cssWidth, &cssHeight);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // At least one pixel each way, so a collapsed canvas does not give a size of zero.
    const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    // Only on a change, since setting a canvas's size clears it and makes a new buffer even when
    // the size is the same.
    if (size != _size) emscripten_set_canvas_element_size(Canvas, size.x, size.y);
    _size = size;
    _input.SetSizes({static_cast<float>(cssWidth), static_cast<float>(cssHeight)}, size);
    Screen::SetSize(_engine, size.x, size.y);
}

// Starts the game whether or not the storage could be read. The script attaches before StartGame
// so that it is there for the first scene, and _started is set after it, so notices reach the
// engine only once a scene exists.
void WebWindow::StorageLoaded(bool ok, const std::string& problem) {
    if (!ok)
        Log::Warning("storage: the browser's storage cannot be read (" + problem +
                     "); the game starts afresh and keeps nothing there, so that what it holds stays");
    boltsquad_page_loaded();
    if (_options.Script) _options.Script->Attach(_engine);
    if (_options.StartGame) _options.StartGame();
    _started = true;
    // Without this the first frame would count its time from the clock's epoch instead of from the
    // start of play.
    _last = Clock::now();
    // A rate of 0 means the browser's animation frames; EM_FALSE makes this call return normally
    // instead of unwinding the stack.
    emscripten_set_main_loop_arg(OnFrame, this, 0, EM_FALSE);
}

void WebWindow::StorageFailed(const std::string& problem) {
    Log::Warning("storage: the data folder could not be written to the browser's storage (" + problem +
                 "); what it held before stays there, and the next save tries again");
}

void WebWindow::Frame() {
    const Clock::time_point start = Clock::now();
    FrameSample sample;
    sample.FrameMs = Milliseconds(start - _last);
    _last = start;
    UpdateSize();
    WindowEvents events;
    // Takes the gathered events and leaves an empty list, so an event is applied in one frame
    // only.
    std::swap(events, _pending);
    if (events.ToggleOverlay) _overlay = !_overlay;
    ApplyInput(events, _engine.System<InputSystem>());

    const int steps = _fixedStep ? std::max(1, _options.StepsPerFrame) : 1;
    // Interactive time is capped: after two seconds without frames, FrameMs is 2000 and the step
    // is 0.05 s, so the game does not leap ahead.
    const float dt =
        _fixedStep ? FixedFrame : std::clamp(static_cast<float>(sample.FrameMs / 1000), 0.0f, 0.05f);
    for (int step = 0; step < steps; ++step) {
        // Checked before each step, so a run stops exactly on its count. With Frames 100 and three
        // steps per frame, 33 frames make 99 steps; the 34th makes one more, then finds 100 and
        // finishes. Frames 0 finishes before any step. Once the count is reached, the script is
        // not advanced.
        if ((_options.Frames >= 0 && _frames >= _options.Frames) ||
            (_options.Script && !_options.Script->Advance()))
            return Finish();
        const double updateStart = ThreadCpuSeconds();
        _engine.Step(dt);
        // Sums the thread's processor time over the steps, unlike FrameMs, which is clock time
        // between frames and includes waiting.
        sample.UpdateMs += (ThreadCpuSeconds() - updateStart) * 1000;
        ++_frames;
    }
    Draw(sample);
    _stats.Add(sample);
    boltsquad_page_drawn(_frames);
}

void WebWindow::Draw(FrameSample& sample) {
    _counter.Reset();
    const double start = ThreadCpuSeconds();
    // The overlay shows figures up to the previous frame, as this frame's sample is added only
    // after drawing.
    _renderer.Draw(_engine, _size, _overlay ? _stats.OverlayLines() : std::vector<std::string>{}, _counter);
    sample.GlMs = _counter.GlSeconds * 1000;
    // The processor time of the whole drawing less the part spent in GL: 5 ms in all with 2 ms in
    // GL leaves 3 ms.
    sample.BackendMs = (ThreadCpuSeconds() - start) * 1000 - sample.GlMs;
    sample.PrepareMs = _renderer.LastPrepareMs();
    sample.DrawCalls = _counter.DrawCalls;
    sample.Objects = _renderer.LastObjectCount();
}

// Called from within a frame, which returns straight after. It draws once more because that frame
// may have made steps not yet shown; this sample stays out of the statistics.
void WebWindow::Finish() {
    emscripten_cancel_main_loop();
    // The page keeps showing the last frame.
    FrameSample sample;
    Draw(sample);
    // Before the script's Finish, which lets go of the engine, so the script is still attached
    // while the game hears that it ends.
    _engine.NotifyQuit();
    if (_options.Script) _options.Script->Finish();
    _finished = true;
    boltsquad_page_finished();
}

void RunWebWindow(WebWindowOptions options) {
    // Checked before the window is made, since its constructor dereferences the pointer.
    if (!options.Game) {
        Log::Warning("backend: no game to play");
        boltsquad_page_fail("Boltsquad could not start; the console says why.");
        return;
    }
    auto* window = new WebWindow(std::move(options));
    if (window->Open()) window->MountStorage();
}

void AddPageDump(const std::string& line) { boltsquad_page_script_dump(line.c_str()); }

}  // namespace boltsquad

// The page's questions and the storage's answers, called from web/library.js with the game's
// address that boltsquad_page_attach gave it.
extern "C" {

// The game pointer must be the one given to boltsquad_page_attach, as the cast cannot check it.
// The text returned belongs to the window.
EMSCRIPTEN_KEEPALIVE const char* boltsquad_page_dump(void* game) {
    return static_cast<boltsquad::WebWindow*>(game)->Dump().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* boltsquad_page_frame_figures(void* game) {
    return static_cast<boltsquad::WebWindow*>(game)->FrameFigures().c_str();
}

EMSCRIPTEN_KEEPALIVE void boltsquad_page_storage_loaded(void* game, int ok, const char* problem) {
    // A null problem becomes an empty text, because a std::string cannot be made from a null
    // pointer.
    static_cast<boltsquad::WebWindow*>(game)->StorageLoaded(ok != 0, problem ? problem : "");
}

EMSCRIPTEN_KEEPALIVE void boltsquad_page_storage_failed(void* game, const char* problem) {
    static_cast<boltsquad::WebWindow*>(game)->StorageFailed(problem ? problem : "");
}
}
