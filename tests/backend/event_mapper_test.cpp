/*
 * Feeds hand-made SDL events to the event mapper and checks the input writes, notices and flags it
 * collects. Most tests stop at those collected results; two pass them on through ApplyInput to a
 * real engine, where they show up in the input queries after the next Step. The mapper keeps state
 * between calls, such as the window sizes and whether the window is minimised, so the order of
 * events within a test matters. No window is opened, since the events are plain structs filled in
 * by the helpers.
 */
#include "backend/event_mapper.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace boltsquad {
namespace {

using K = InputWrite::Kind;

// The value-initialised event leaves the unset fields at zero. A device id of 0 stands for a real
// mouse here; passing SDL_TOUCH_MOUSEID marks the event as one SDL made from a touch.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as shares of the window from 0 to 1, with y growing downwards, not in
// pixels. The default device is an ordinary touch screen; SDL_MOUSE_TOUCHID marks a touch that SDL
// made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The two numbers carry the new width and height for a size change; the other window events here
// leave them at zero.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// All the events add to one result, as the events of one frame would, so a test can check their
// order and what was dropped. Each call starts a fresh result, while the mapper's own state
// carries over to the next call.
WindowEvents MapAll(EventMapper& mapper, std::initializer_list<SDL_Event> events) {
    WindowEvents out;
    for (const SDL_Event& e : events) mapper.Map(e, out);
    return out;
}

// Mouse is in window coordinates counted from the top left, while Expected is in drawable pixels
// counted from the bottom left.
struct PointerCase {
    const char* Name;
    glm::ivec2 Window, Drawable;
    glm::ivec2 Mouse;
    glm::vec2 Expected;
};

TEST(EventMapper, PointerPositionsCountFromTheBottomLeftOfTheDrawable) {
    // Positions point at the centre of a window coordinate, and the half is added before scaling.
    // In the double density case x is 270.5 * 2 = 541 and y is 1920 - 480.5 * 2 = 959.
    const PointerCase cases[] = {
        {"top left pixel", {540, 960}, {540, 960}, {0, 0}, {0.5f, 959.5f}},
        {"bottom right pixel", {540, 960}, {540, 960}, {539, 959}, {539.5f, 0.5f}},
        {"middle", {540, 960}, {540, 960}, {270, 480}, {270.5f, 479.5f}},
        // A high-density display: one window coordinate is two drawable pixels.
        {"double density", {540, 960}, {1080, 1920}, {270, 480}, {541, 959}},
    };
    for (const PointerCase& c : cases) {
        EventMapper mapper;
        mapper.SetSizes(c.Window, c.Drawable);
        WindowEvents out = MapAll(mapper, {MouseMotion(c.Mouse.x, c.Mouse.y)});
        ASSERT_EQ(out.Input.size(), 1u) << c.Name;
        EXPECT_EQ(out.Input[0].What, K::Pointer) << c.Name;
        EXPECT_FLOAT_EQ(out.Input[0].Position.x, c.Expected.x) << c.Name;
        EXPECT_FLOAT_EQ(out.Input[0].Position.y, c.Expected.y) << c.Name;
    }
}

TEST(EventMapper, ButtonsMoveThePointerFirstAndUnknownButtonsAreDropped) {
    EventMapper mapper;
    mapper.SetSizes({100, 100}, {100, 100});
    WindowEvents out = MapAll(mapper, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 90),
                                       MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 90),
                                       MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 90),
                                       MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 90)});
    // Three known buttons give two writes each, a pointer move and then the button. The X1 button
    // gives none, not even the move.
    ASSERT_EQ(out.Input.size(), 6u);
    // y is flipped within the height of 100: 100 - 90.5 = 9.5.
    EXPECT_EQ(out.Input[0], (InputWrite{K::Pointer, {10.5f, 9.5f}, 0, ""}));
    EXPECT_EQ(out.Input[1], (InputWrite{K::Press, {}, 0, ""}));
    // The engine numbers left, right and middle as 0, 1 and 2, whereas SDL numbers left, middle
    // and right as 1, 2 and 3, so right and middle are not simply shifted by one.
    EXPECT_EQ(out.Input[3], (InputWrite{K::Release, {}, 1, ""}));
    EXPECT_EQ(out.Input[5], (InputWrite{K::Press, {}, 2, ""}));
}

TEST(EventMapper, TouchesDriveTouchWritesAndTheirMouseEchoesAreDropped) {
    EventMapper mapper;
    mapper.SetSizes({200, 400}, {200, 400});
    WindowEvents out =
        MapAll(mapper, {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f),
                        MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 300, SDL_TOUCH_MOUSEID),
                        MouseMotion(60, 300, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                        Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    // Five events go in and three writes come out: the two mouse events carrying SDL_TOUCH_MOUSEID
    // would otherwise report the same finger twice.
    ASSERT_EQ(out.Input.size(), 3u);
    // x is 0.25 * 200 = 50 and y is (1 - 0.75) * 400 = 100. Touches get no half-pixel offset, as
    // their positions are already continuous.
    EXPECT_EQ(out.Input[0], (InputWrite{K::TouchBegin, {50, 100}, 7, ""}));
    EXPECT_EQ(out.Input[1], (InputWrite{K::TouchMove, {100, 200}, 7, ""}));
    EXPECT_EQ(out.Input[2].What, K::TouchEnd);
}

TEST(EventMapper, TheMouseEchoedAsATouchIsSeenAsTheMouseOnly) {
    EventMapper mapper;
    mapper.SetSizes({200, 400}, {200, 400});
    WindowEvents out = MapAll(mapper, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 300),
                                       Finger(SDL_FINGERDOWN, 0, 0.25f, 0.75f, SDL_MOUSE_TOUCHID),
                                       Finger(SDL_FINGERUP, 0, 0.25f, 0.75f, SDL_MOUSE_TOUCHID),
                                       MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 300)});
    std::vector<K> kinds;
    for (const InputWrite& w : out.Input) kinds.push_back(w.What);
    // Each mouse button event gives a pointer move and a button write; the two touch events
    // between them leave nothing.
    EXPECT_EQ(kinds, (std::vector<K>{K::Pointer, K::Press, K::Pointer, K::Release}));
}

TEST(EventMapper, TheEngineKnowsWhetherATouchOrTheMousePressedThePrimaryButton) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    EventMapper mapper;
    mapper.SetSizes({200, 400}, {200, 400});
    // A touch, with the mouse events SDL makes of it, then a click.
    ApplyInput(
        MapAll(mapper, {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
                        MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID)}),
        input);
    // Writes take effect in the next step, so press and release go in separate steps for each to
    // be seen as its own edge.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(input.GetButtonDown(0));
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Touch);
    ApplyInput(MapAll(mapper, {Finger(SDL_FINGERUP, 3, 0.5f, 0.5f),
                               MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID)}),
               input);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(input.GetButtonUp(0));
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Touch) << "kept through the release";
    ApplyInput(MapAll(mapper, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10),
                               Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}),
               input);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(input.GetButtonDown(0));
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Mouse);
    // The finger from before has been lifted and the touch echoed from the click was dropped, so
    // no touch is left.
    EXPECT_EQ(Input::TouchCount(engine), 0);
}

TEST(EventMapper, KeysGetTheEngineNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_a, "A"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
        {SDLK_LEFT, "Left"},
        {SDLK_UP, "Up"},
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RCTRL, "RightControl"},
        {SDLK_CAPSLOCK, ""},
        {SDLK_F13, ""},
    };
    // An empty name means the engine has no name for the key, so only the named ones are checked
    // against the input system's own list. This catches a mapper name that the engine would not
    // recognise.
    for (auto [key, name] : cases) {
        EXPECT_EQ(EventMapper::KeyName(key), name) << SDL_GetKeyName(key);
        if (*name) {
            EXPECT_TRUE(InputSystem::IsKnownKey(name)) << name;
        }
    }
}

TEST(EventMapper, KeyRepeatsAndUnknownKeysWriteNothingAndWindowKeysAreFlagged) {
    EventMapper mapper;
    WindowEvents out = MapAll(
        mapper, {Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_d, true), Key(SDL_KEYDOWN, SDLK_CAPSLOCK),
                 Key(SDL_KEYUP, SDLK_d), Key(SDL_KEYDOWN, SDLK_F3), Key(SDL_KEYDOWN, SDLK_F12)});
    // The repeat and Caps Lock are dropped, leaving D down, D up and the presses of F3 and F12,
    // which are written as ordinary keys besides setting the flags.
    ASSERT_EQ(out.Input.size(), 4u);
    EXPECT_EQ(out.Input[0], (InputWrite{K::KeyDown, {}, 0, "D"}));
    EXPECT_EQ(out.Input[1], (InputWrite{K::KeyUp, {}, 0, "D"}));
    EXPECT_TRUE(out.ToggleOverlay);
    EXPECT_TRUE(out.Screenshot);
}

TEST(EventMapper, WindowEventsBecomeNoticesInOrder) {
    EventMapper mapper;
    WindowEvents out = MapAll(mapper, {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                                       Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MINIMIZED),
                                       Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                                       Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500)});
    // A restore without a minimise before it is no resume; a second minimise is no second pause.
    EXPECT_EQ(out.Notices, (std::vector<AppNotice>{AppNotice::FocusLost, AppNotice::Paused,
                                                   AppNotice::Resumed, AppNotice::FocusGained}));
    // Losing focus writes the one release; minimising adds no second one, and the size change is
    // reported in Resized rather than as input.
    ASSERT_EQ(out.Input.size(), 1u);
    EXPECT_EQ(out.Input[0].What, K::ReleaseAll);
    EXPECT_EQ(out.Resized, glm::ivec2(300, 500));
    EXPECT_FALSE(out.Quit);
    // This result is a new one, so Quit can only come from the close event; the quit event below
    // is checked the same way.
    EXPECT_TRUE(MapAll(mapper, {Window(SDL_WINDOWEVENT_CLOSE)}).Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(MapAll(mapper, {quit}).Quit);
}

TEST(EventMapper, LeavesTheControllersEventsToTheController) {
    EventMapper mapper;
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 32767;
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(MapAll(mapper, {stick, button}).Input.empty());
}

TEST(EventMapper, AppliedEventsReachTheEnginesInputInTheNextFrame) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    EventMapper mapper;
    mapper.SetSizes({540, 960}, {540, 960});
    // A first position gets a frame of its own, so that the next frame has something to measure
    // mouse movement from: x goes from 100.5 to 110.5 and y from 99.5 to 109.5, which makes both
    // mouse axes 10.
    ApplyInput(MapAll(mapper, {MouseMotion(100, 860)}), input);
    engine.Step(1.0f / 60);
    ApplyInput(MapAll(mapper, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 850),
                               Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_UP)}),
               input);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::PrimaryDown(engine));
    EXPECT_TRUE(Input::PrimaryHeld(engine));
    EXPECT_FLOAT_EQ(Input::PointerPosition(engine).x, 110.5f);
    EXPECT_FLOAT_EQ(Input::PointerPosition(engine).y, 109.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse X"), 10);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse Y"), 10);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Vertical"), 1);

    // The controller's writes, in the same record: a stick adds to the keys.
    WindowEvents pad;
    // D is still held from the previous frame and gives 1, so the stick's -0.5 brings the
    // horizontal axis to 0.5.
    pad.Input.push_back(InputWrite{K::PadStick, {-0.5f, 0}, 0, {}, 0});
    // The pad's B button is read as the Escape key, so the query below finds it without any key
    // event.
    pad.Input.push_back(InputWrite{K::PadDown, {}, static_cast<int>(PadButton::B), {}, 0});
    ApplyInput(pad, input);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Horizontal"), 0.5f);
    EXPECT_TRUE(Input::GetKeyDown(engine, "Escape"));

    // Losing focus lets go of everything held.
    ApplyInput(MapAll(mapper, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}), input);
    // The release shows as a normal button-up in this frame, though no mouse or key release event
    // was ever sent.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Input::PrimaryHeld(engine));
    EXPECT_TRUE(Input::PrimaryUp(engine));
    EXPECT_FALSE(Input::GetKey(engine, "D"));
}

}  // namespace
}  // namespace boltsquad
