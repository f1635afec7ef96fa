// A game controller as SDL sees one: a virtual joystick of the controller type, attached, pressed,
// leaned and detached through SDL's own calls, read by the window's GameController into the
// engine's input. It plays a battle from a fresh game.
#include "backend/game_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/battle_outcome.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// SDL with its controllers and nothing else; no display is needed.
class ControllerSdl {
public:
    ControllerSdl() { Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0; }
    ~ControllerSdl() {
        if (Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    bool Started = false;
};

// One virtual controller: every standard button and axis, and a rumble that is written down.
class VirtualPad {
public:
    explicit VirtualPad(const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name;
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->Rumbles.push_back({low, high});
            return 0;
        };
        Index = SDL_JoystickAttachVirtualEx(&desc);
        if (Index >= 0) Joystick = SDL_JoystickOpen(Index);
    }
    ~VirtualPad() { Detach(); }
    void Detach() {
        if (!Joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(Joystick);
        SDL_JoystickClose(Joystick);
        Joystick = nullptr;
        // Device indices move as devices come and go: the pad's is found by its instance.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(Joystick, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(Joystick, axis, value);
    }

    int Index = -1;
    SDL_Joystick* Joystick = nullptr;
    std::vector<std::pair<Uint16, Uint16>> Rumbles;
};

// The window's part of a frame: SDL's events read by the controller, then the engine's step.
WindowEvents Pump(GameController& controller) {
    SDL_PumpEvents();
    WindowEvents out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) controller.Map(event, out);
    return out;
}

void Frame(Engine& engine, GameController& controller, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        ApplyInput(Pump(controller), engine.System<InputSystem>());
        engine.Step(Dt);
    }
}

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl.Started) GTEST_SKIP() << "no SDL controller support here: " << SDL_GetError();
    }
    ControllerSdl sdl;
    Engine engine;
};

TEST_F(GameControllerTest, PluggedInAndOutIsTheEnginesControllerWithOneLogLineEach) {
    LogCapture log;
    GameController controller(engine);
    {
        VirtualPad pad("Virtual Pad");
        ASSERT_GE(pad.Index, 0) << SDL_GetError();
        Frame(engine, controller);
        EXPECT_TRUE(controller.HasController());
        EXPECT_TRUE(Input::PadConnected(engine));
        EXPECT_EQ(Input::System(engine).PadName(), "Virtual Pad");
        pad.Detach();
        Frame(engine, controller);
    }
    EXPECT_FALSE(controller.HasController());
    EXPECT_FALSE(Input::PadConnected(engine));
    int lines = 0;
    for (const LogLine& line : log.Lines())
        if (line.Text.find("game controller") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 2);
}

TEST_F(GameControllerTest, ButtonsAndTheLeftStickReachTheEngine) {
    GameController controller(engine);
    VirtualPad pad;
    ASSERT_GE(pad.Index, 0) << SDL_GetError();
    Frame(engine, controller);
    const std::pair<SDL_GameControllerButton, PadButton> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    };
    for (const auto& [sdlButton, button] : buttons) {
        SCOPED_TRACE(std::string(PadButtonName(button)));
        pad.Button(sdlButton, true);
        Frame(engine, controller);
        EXPECT_TRUE(Input::System(engine).GetPadButtonDown(button));
        pad.Button(sdlButton, false);
        Frame(engine, controller);
        EXPECT_TRUE(Input::System(engine).GetPadButtonUp(button));
    }
    struct Lean {
        Sint16 X, Y;
        glm::vec2 Stick;
    };
    const Lean leans[] = {
        {32767, 0, {1, 0}},
        {0, 32767, {0, -1}},    // pushed down is negative
        {3000, -3000, {0, 0}},  // inside the dead zone
        {-32768, -16384, {-1, 0.5f}},
    };
    for (const Lean& lean : leans) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, lean.X);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, lean.Y);
        Frame(engine, controller);
        EXPECT_NEAR(Input::System(engine).PadStick().x, lean.Stick.x, 0.01f);
        EXPECT_NEAR(Input::System(engine).PadStick().y, lean.Stick.y, 0.01f);
    }
    // The right stick is not the game's.
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_TRUE(Pump(controller).Input.empty());
}

TEST_F(GameControllerTest, HapticsRumbleTheControllerUnlessTheyAreOff) {
    GameController controller(engine);
    VirtualPad pad;
    ASSERT_GE(pad.Index, 0) << SDL_GetError();
    Frame(engine, controller);
    Haptics::Vibrate(engine);
    Haptics::SelectionTick(engine);
    ASSERT_EQ(pad.Rumbles.size(), 2u);
    EXPECT_GT(pad.Rumbles[0].first, 0);  // both motors for a vibration
    EXPECT_EQ(pad.Rumbles[1].first, 0);  // the light one alone for a tick
    EXPECT_GT(pad.Rumbles[1].second, 0);
    Haptics::SetEnabled(engine, false);
    Haptics::Vibrate(engine);
    EXPECT_EQ(pad.Rumbles.size(), 2u);
}

TEST_F(GameControllerTest, AControllerPlaysABattleFromAFreshGame) {
    testing::TemporaryDataFolder folder;
    GameSession game({.Seed = 7, .Folder = folder.Path()});
    Engine& e = game.GameEngine();
    GameController controller(e);
    VirtualPad pad;
    ASSERT_GE(pad.Index, 0) << SDL_GetError();
    game.Start();
    Frame(e, controller, 30);
    auto tap = [&](SDL_GameControllerButton button) {
        pad.Button(button, true);
        Frame(e, controller, 2);
        pad.Button(button, false);
        Frame(e, controller, 4);
    };
    // A buys a fighter; up to the start button and on to the grid; the new fighter (at the left end
    // of the front row) is carried onto the leader beside it and merges.
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(TakeSnapshot(e).Squad.size(), 2u);
    for (auto button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
                        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                        SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A})
        tap(button);
    Frame(e, controller, 20);
    GameSnapshot merged = TakeSnapshot(e);
    ASSERT_EQ(merged.Squad.size(), 1u);
    EXPECT_EQ(merged.Squad[0].Level, 1);
    // Down to start, A, and the stick sweeps the squad across the road until the battle ends.
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(TakeSnapshot(e).Battle->Phase, BattlePhase::Battle);
    bool steered = false;
    for (int sweep = 0; sweep < 200 && TakeSnapshot(e).Battle->Phase == BattlePhase::Battle; ++sweep) {
        const float before = TakeSnapshot(e).SquadTarget->x;
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, sweep % 2 ? -32768 : 32767);
        Frame(e, controller, 100);
        steered = steered || TakeSnapshot(e).SquadTarget->x != before;
    }
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_TRUE(steered);
    const BattlePhase end = TakeSnapshot(e).Battle->Phase;
    ASSERT_TRUE(end == BattlePhase::Won || end == BattlePhase::Lost);
    // The result window opens and takes the focus; A presses its button, which starts the next game.
    Frame(e, controller, 90);
    GameSnapshot result = TakeSnapshot(e);
    ASSERT_TRUE(result.Screen && result.Screen->Window);
    ASSERT_TRUE(result.Focus && result.Focus->Widget);
    EXPECT_EQ(*result.Focus->Widget, end == BattlePhase::Won ? "NextLevelButton" : "RestartButton");
    tap(SDL_CONTROLLER_BUTTON_A);
    Frame(e, controller, 30);
    GameSnapshot again = TakeSnapshot(e);
    EXPECT_EQ(again.Battle->Phase, BattlePhase::Building);
    EXPECT_FALSE(again.Screen->Window);
}

}  // namespace
}  // namespace boltsquad
