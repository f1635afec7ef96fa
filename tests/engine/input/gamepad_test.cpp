/*
 * Checks how a game controller reaches the game: its buttons, stick and connection are written to
 * the InputSystem from outside, and the next engine step turns them into the state that the
 * getters report. Presses, releases and changes of connection show for a single frame, so the
 * tests step once for each thing to observe. Controller state also feeds the shared queries, where
 * B and Back act as Escape and the stick and d-pad add to the movement axes. One test plays such
 * writes from a script by frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

class GamepadTest : public ::testing::Test {
protected:
    Engine engine;
    // The reference is taken from engine, so engine has to stay declared above it.
    InputSystem& input = engine.System<InputSystem>();
};

TEST(GamepadNames, EveryButtonHasANameThatReadsBackInAnyCase) {
    for (std::size_t i = 0; i < PadButtonCount; ++i) {
        const auto button = static_cast<PadButton>(i);
        const std::string name(PadButtonName(button));
        EXPECT_EQ(PadButtonFromName(name), button) << name;
        std::string lower = name;
        // std::tolower is undefined for a negative char, hence the step through unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(PadButtonFromName(lower), button) << lower;
    }
    // The trailing space in "A " shows that names are matched whole, without trimming.
    for (const char* unknown : {"", "Z", "Select", "A "}) EXPECT_FALSE(PadButtonFromName(unknown)) << unknown;
}

TEST_F(GamepadTest, ButtonsGoDownAndComeUpLikeKeys) {
    // A tap between two frames is still seen held for one frame.
    input.PadButtonDown(PadButton::A);
    // Both writes come before one step, so the release has to wait: the first step shows the press
    // and the second the release.
    input.PadButtonUp(PadButton::A);
    engine.Step(Dt);
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(input.GetPadButton(PadButton::A));
    EXPECT_TRUE(Input::AnyKeyDown(engine));
    engine.Step(Dt);
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::A));
    EXPECT_FALSE(input.GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::AnyKey(engine));
    engine.Step(Dt);
    EXPECT_FALSE(input.GetPadButtonUp(PadButton::A));
}

// Key stands for the keyboard's own Escape, and Escape for what the shared query must answer.
struct EscapeCase {
    const char* What;
    std::vector<PadButton> Pads;
    bool Key;
    bool Escape;
};

TEST_F(GamepadTest, BAndBackAreTheEscapeKey) {
    const EscapeCase cases[] = {
        {"nothing", {}, false, false},
        {"B", {PadButton::B}, false, true},
        {"Back", {PadButton::Back}, false, true},
        {"A is not", {PadButton::A}, false, false},
        {"the key itself", {}, true, true},
        {"B and the key", {PadButton::B}, true, true},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.What);
        for (PadButton b : c.Pads) input.PadButtonDown(b);
        if (c.Key) input.KeyDown("Escape");
        engine.Step(Dt);
        EXPECT_EQ(Input::GetKeyDown(engine, "Escape"), c.Escape);
        EXPECT_EQ(Input::GetKey(engine, "Escape"), c.Escape);
        for (PadButton b : c.Pads) input.PadButtonUp(b);
        if (c.Key) input.KeyUp("Escape");
        engine.Step(Dt);
        EXPECT_EQ(Input::GetKeyUp(engine, "Escape"), c.Escape);
        EXPECT_FALSE(Input::GetKey(engine, "Escape"));
        // An empty step ends the frame of the release, so the next row starts with no edge left
        // over.
        engine.Step(Dt);
    }
}

TEST_F(GamepadTest, EscapeComesUpOnlyOnceNothingHoldsIt) {
    input.PadButtonDown(PadButton::B);
    input.KeyDown("Escape");
    engine.Step(Dt);
    // B still holds Escape here, so letting go of the key makes no release. That comes with the
    // last holder, a step later.
    input.KeyUp("Escape");
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKey(engine, "Escape"));
    EXPECT_FALSE(Input::GetKeyUp(engine, "Escape"));
    input.PadButtonUp(PadButton::B);
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKeyUp(engine, "Escape"));
}

struct AxisCase {
    const char* What;
    glm::vec2 Stick;
    std::vector<PadButton> Pad;
    std::vector<std::string> Keys;
    float Horizontal;
    float Vertical;
};

// Keys and d-pad give -1, 0 or 1 per axis, the stick is added, and the sum is clamped to -1..1:
// 0.5 + 1 becomes 1, and -0.25 + 1 stays 0.75.
TEST_F(GamepadTest, TheStickAndTheDpadAreTheMovementAxes) {
    const AxisCase cases[] = {
        {"centred", {0, 0}, {}, {}, 0, 0},
        {"stick right and up", {0.5f, 0.25f}, {}, {}, 0.5f, 0.25f},
        {"stick left and down", {-1, -0.75f}, {}, {}, -1, -0.75f},
        {"d-pad right", {0, 0}, {PadButton::Right}, {}, 1, 0},
        {"d-pad down", {0, 0}, {PadButton::Down}, {}, 0, -1},
        {"d-pad and arrow the same way count once", {0, 0}, {PadButton::Left}, {"Left"}, -1, 0},
        {"d-pad against the arrow", {0, 0}, {PadButton::Left}, {"Right"}, 0, 0},
        {"stick and d-pad, clamped", {0.5f, 0}, {PadButton::Right}, {}, 1, 0},
        {"stick against the key", {-0.25f, 0}, {}, {"D"}, 0.75f, 0},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Keys and buttons stay down until released, so whatever the last row held is cleared in a
        // step of its own.
        input.ReleaseAll();
        engine.Step(Dt);
        input.SetPadStick(c.Stick);
        for (PadButton b : c.Pad) input.PadButtonDown(b);
        for (const std::string& k : c.Keys) input.KeyDown(k);
        engine.Step(Dt);
        EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Horizontal"), c.Horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Vertical"), c.Vertical);
    }
}

TEST_F(GamepadTest, TheStickIsClampedAndANumberOrNothing) {
    LogCapture log;
    input.SetPadStick({3, -2});
    engine.Step(Dt);
    EXPECT_EQ(input.PadStick(), glm::vec2(1, -1));
    // A stick with a NaN in it is dropped whole: y was 0 here, yet the old -1 stays.
    input.SetPadStick({NAN, 0});
    engine.Step(Dt);
    EXPECT_EQ(input.PadStick(), glm::vec2(1, -1));
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(GamepadTest, PluggingInAndOutIsSeenForAFrameAndLoggedOnce) {
    LogCapture log;
    input.PadConnect("Test Pad");
    engine.Step(Dt);
    EXPECT_TRUE(input.PadConnected());
    EXPECT_TRUE(input.PadConnectedThisFrame());
    EXPECT_EQ(input.PadName(), "Test Pad");
    EXPECT_TRUE(log.Contains("game controller connected: Test Pad"));
    input.PadButtonDown(PadButton::X);
    input.SetPadStick({0.5f, 0});
    engine.Step(Dt);
    EXPECT_FALSE(input.PadConnectedThisFrame());
    // Out with a button held: the button comes up and the stick centres.
    input.PadDisconnect();
    engine.Step(Dt);
    EXPECT_FALSE(input.PadConnected());
    EXPECT_TRUE(input.PadDisconnectedThisFrame());
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::X));
    EXPECT_EQ(Input::GetAxis(engine, "Horizontal"), 0);
    EXPECT_TRUE(log.Contains("game controller disconnected: Test Pad"));
    // Out again: nothing to say.
    const std::size_t lines = log.Lines().size();
    // The second disconnect finds no controller, so it makes neither an edge nor a log line.
    input.PadDisconnect();
    engine.Step(Dt);
    EXPECT_FALSE(input.PadDisconnectedThisFrame());
    EXPECT_EQ(log.Lines().size(), lines);
}

TEST_F(GamepadTest, ReleaseAllLetsGoOfTheController) {
    input.PadButtonDown(PadButton::Start);
    input.SetPadStick({0, 1});
    // Two steps take the button past its press frame, so it is plainly held when everything is
    // released.
    engine.StepFrames(2, Dt);
    input.ReleaseAll();
    engine.Step(Dt);
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::Start));
    EXPECT_EQ(Input::GetAxis(engine, "Vertical"), 0);
}

TEST_F(GamepadTest, TheObserverHearsOutsideWritesAndNotTheGamesOwn) {
    std::vector<InputSystem::Write> heard;
    input.SetWriteObserver([&](const InputSystem::Write& w) { heard.push_back(w); });
    input.SetPointer({1, 2});
    input.PadButtonDown(PadButton::A);
    // Writes marked as the game's own are kept from the observer, which leaves three of the five:
    // the first pointer, the pad button and the key.
    input.SetPointer({30, 40}, InputOrigin::Game);
    input.PressButton(0, InputOrigin::Game);
    input.KeyDown("Up");
    engine.Step(Dt);
    // The size is asserted, because the indexing below would run past a shorter list.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].What, InputSystem::Write::Kind::Pointer);
    EXPECT_EQ(heard[1].What, InputSystem::Write::Kind::PadDown);
    EXPECT_EQ(heard[1].Number, static_cast<int>(PadButton::A));
    EXPECT_EQ(heard[2].Name, "Up");
    // The game's writes still take effect, and say who pressed.
    EXPECT_EQ(Input::PointerPosition(engine), glm::vec2(30, 40));
    EXPECT_TRUE(Input::PrimaryDown(engine));
    EXPECT_EQ(input.PrimaryOrigin(), InputOrigin::Game);
}

TEST_F(GamepadTest, ScriptedControllerStepsHappenAtTheirFrames) {
    auto& script = engine.System<ScriptedInput>();
    // Frames count from 0, and index f of each list is the state after frame f. The tap holds A in
    // frame 2 alone, and the disconnect at 5 also puts the stick back to 0.
    script.PadConnect(1).PadTap(2, PadButton::A).PadStick(3, {0.5f, 0}).PadDisconnect(5);
    std::vector<bool> connected, a;
    std::vector<float> x;
    for (int f = 0; f < 7; ++f) {
        engine.Step(Dt);
        connected.push_back(input.PadConnected());
        a.push_back(input.GetPadButton(PadButton::A));
        x.push_back(input.PadStick().x);
    }
    EXPECT_EQ(connected, (std::vector<bool>{false, true, true, true, true, false, false}));
    EXPECT_EQ(a, (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(x, (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0, 0}));
}

}  // namespace
}  // namespace boltsquad
