/*
 * Writes pointer, button, key, axis and touch input into an engine, steps it frame by frame and
 * checks what the query functions then report. A write shows only once the next frame starts, so
 * the tests write first, step second and read last. The earlier and scripted button tests read a
 * per-frame record kept by a component in the scene, since a press or release edge lasts a single
 * frame; the others query straight after a step, while that frame's state still stands. The last
 * two tests feed input from a script keyed by frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// What frame code saw of the primary button and the pointer, frame by frame.
struct Seen {
    std::int64_t Frame;
    bool Down, Held, Up;
    glm::vec2 Pointer;
};

class Probe : public ComponentOf<Probe> {
public:
    // Not owned. OnFrame uses it unchecked, so it must be set before the first step.
    std::vector<Seen>* Log = nullptr;
    void OnFrame() override {
        Log->push_back({Time::FrameCount(EngineOf(*this)), Input::PrimaryDown(EngineOf(*this)),
                        Input::PrimaryHeld(EngineOf(*this)), Input::PrimaryUp(EngineOf(*this)),
                        Input::PointerPosition(EngineOf(*this))});
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(engine.System<InputSystem>()) {
        CreateObject(engine, "probe").AddComponent<Probe>().Log = &seen;
    }
    // Must stay declared before input: members are initialised in declaration order, and input is
    // bound to a system fetched from this engine.
    Engine engine;
    InputSystem& input;
    std::vector<Seen> seen;
};

TEST_F(InputTest, WritesTakeEffectAtTheNextFrameAndDownLastsOneFrame) {
    input.SetPointer({10, 20});
    input.PressPrimary();
    EXPECT_FALSE(Input::PrimaryHeld(engine));  // not before the frame starts
    engine.StepFrames(3, Dt);
    input.ReleasePrimary();
    engine.StepFrames(2, Dt);
    ASSERT_EQ(seen.size(), 5u);
    // Columns are Down, Held, Up, one row per frame. The release is written after the third frame,
    // so row 3 has Up set and Held already clear.
    const bool expected[5][3] = {{true, true, false},
                                 {false, true, false},
                                 {false, true, false},
                                 {false, false, true},
                                 {false, false, false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].Down, expected[i][0]);
        EXPECT_EQ(seen[i].Held, expected[i][1]);
        EXPECT_EQ(seen[i].Up, expected[i][2]);
    }
    EXPECT_EQ(seen[0].Pointer, glm::vec2(10, 20));
}

TEST_F(InputTest, AReleaseInThePressFrameWaitsForTheNextFrame) {
    // A quick tap between two frames, then a move: the move waits behind the release.
    input.SetPointer({5, 5});
    input.PressPrimary();
    input.ReleasePrimary();
    input.SetPointer({50, 50});
    engine.StepFrames(3, Dt);
    ASSERT_EQ(seen.size(), 3u);
    // Frame 0 takes the first move and the press, frame 1 the release and the second move. Were
    // both edges merged into one frame, frame code could miss the tap; were the last move to
    // overtake the release, the tap would land at (50, 50).
    EXPECT_TRUE(seen[0].Down && seen[0].Held && !seen[0].Up);
    EXPECT_TRUE(!seen[1].Down && !seen[1].Held && seen[1].Up);
    EXPECT_EQ(seen[0].Pointer, glm::vec2(5, 5));
    EXPECT_EQ(seen[1].Pointer, glm::vec2(50, 50));
    EXPECT_FALSE(seen[2].Up);
}

TEST_F(InputTest, KeysByNameAndAnyKey) {
    LogCapture log;
    input.KeyDown("space");  // single letters are upper-cased; names must match exactly
    input.KeyDown("a");
    engine.Step(Dt);
    EXPECT_FALSE(Input::GetKey(engine, "Space"));
    EXPECT_TRUE(log.Contains("space"));
    // Written as "a", asked for as "A" and below as "a": the three meet in one key.
    EXPECT_TRUE(Input::GetKeyDown(engine, "A"));
    EXPECT_TRUE(Input::GetKey(engine, "a"));
    EXPECT_TRUE(Input::AnyKey(engine));
    EXPECT_TRUE(Input::AnyKeyDown(engine));
    engine.Step(Dt);
    EXPECT_FALSE(Input::GetKeyDown(engine, "A"));
    EXPECT_FALSE(Input::AnyKeyDown(engine));
    EXPECT_TRUE(Input::AnyKey(engine));
    input.KeyUp("A");
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKeyUp(engine, "A"));
    EXPECT_FALSE(Input::AnyKey(engine));
}

TEST_F(InputTest, UnknownKeysAndBadValuesAreRefused) {
    LogCapture log;
    input.KeyDown("Hyper");
    input.PressButton(7);
    input.SetPointer({NAN, 3});
    input.SetAxis("Horizontal", NAN);
    engine.Step(Dt);
    // Exactly one message per refused write: the key, the button, the pointer and the axis.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_FALSE(Input::AnyKey(engine));
    // The 3 is a valid y, yet the pointer stays at (0, 0): one bad component refuses the whole
    // position.
    EXPECT_EQ(Input::PointerPosition(engine), glm::vec2(0));
    EXPECT_EQ(Input::GetAxis(engine, "Horizontal"), 0);
}

struct AxisCase {
    std::vector<std::string> Keys;
    // Written to "Horizontal" only. It is added to what the keys give and the sum is clamped to
    // -1..1: Right with 0.4 is 1.4, so 1; Left with 0.4 is -0.6.
    float Written;
    float Horizontal;
    float Vertical;
};

TEST_F(InputTest, MovementAxesFromKeysAndWrites) {
    const AxisCase cases[] = {
        {{}, 0, 0, 0},
        {{"Right"}, 0, 1, 0},
        {{"A"}, 0, -1, 0},
        {{"Left", "Right"}, 0, 0, 0},
        {{"D", "Right"}, 0, 1, 0},  // two keys for one direction do not add up
        {{"W", "Down"}, 0, 0, 0},
        {{"Up"}, 0, 0, 1},
        {{}, 0.4f, 0.4f, 0},
        {{"Right"}, 0.4f, 1, 0},  // clamped
        {{"Left"}, 0.4f, -0.6f, 0},
        {{}, 3, 1, 0},  // written values are clamped too
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Keys.size() << " keys, written " << c.Written);
        // The cases share one input system, so the old keys are let go in a frame of their own.
        // Otherwise Right from the second case would still count when A goes down, giving 0
        // instead of -1.
        input.ReleaseAll();
        engine.Step(Dt);
        for (auto& k : c.Keys) input.KeyDown(k);
        input.SetAxis("Horizontal", c.Written);
        engine.Step(Dt);
        EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Horizontal"), c.Horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Vertical"), c.Vertical);
    }
}

TEST_F(InputTest, MouseAxesArePointerMovementInPixels) {
    input.SetPointer({100, 100});
    engine.Step(Dt);
    input.SetPointer({110, 95});
    input.SetPointer({130, 90});
    engine.Step(Dt);
    // Two moves in one frame count as one, measured from the last frame's position: 130 - 100 = 30
    // and 90 - 100 = -10. A frame without a move gives 0, as the next step shows.
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse X"), 30);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse Y"), -10);
    engine.Step(Dt);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Mouse Y"), 0);
}

TEST_F(InputTest, TheFirstTouchIsThePrimaryButton) {
    input.TouchBegin(7, {100, 200});
    engine.Step(Dt);
    EXPECT_TRUE(Input::PrimaryDown(engine));
    EXPECT_EQ(Input::PointerPosition(engine), glm::vec2(100, 200));
    EXPECT_TRUE(input.PointerIsTouch());
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Touch);
    // A second finger neither moves the pointer nor presses again; lifting it releases nothing.
    input.TouchBegin(8, {400, 400});
    input.TouchMove(8, {410, 400});
    input.TouchMove(7, {120, 200});
    engine.Step(Dt);
    EXPECT_EQ(Input::TouchCount(engine), 2);
    EXPECT_EQ(Input::PointerPosition(engine), glm::vec2(120, 200));
    EXPECT_FALSE(Input::PrimaryDown(engine));
    input.TouchEnd(8);
    engine.Step(Dt);
    EXPECT_TRUE(Input::PrimaryHeld(engine));
    input.TouchEnd(7);
    engine.Step(Dt);
    EXPECT_TRUE(Input::PrimaryUp(engine));
    EXPECT_EQ(Input::TouchCount(engine), 0);
    // The kind outlives the touch: it stays Touch after the last finger lifts, until a mouse press
    // changes it.
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Touch);
    input.PressPrimary();
    engine.Step(Dt);
    EXPECT_EQ(input.PrimaryKind(), PointerKind::Mouse);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.KeyDown("Left");
    input.PressButton(1);
    input.SetAxis("Vertical", 0.5f);
    // The second frame takes the key and button past their down edge, so the release below starts
    // from a plain hold.
    engine.StepFrames(2, Dt);
    input.ReleaseAll();
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKeyUp(engine, "Left"));
    EXPECT_TRUE(Input::GetMouseButtonUp(engine, MouseButton::Secondary));
    EXPECT_EQ(Input::GetAxis(engine, "Vertical"), 0);
    EXPECT_FALSE(Input::AnyKey(engine));
}

TEST_F(InputTest, ScriptedStepsHappenAtTheirFrames) {
    auto& script = engine.System<ScriptedInput>();
    // Steps need not be added in frame order: the key tap for frame 4 comes after the drag that
    // starts in frame 5.
    script.Tap(2, {40, 40}).Drag(5, {100, 100}, {160, 40}, 3).KeyTap(4, "Space");
    engine.StepFrames(12, Dt);
    EXPECT_TRUE(script.Done());

    // Uses the frame number as index, which holds because the probe adds one record per frame,
    // starting with frame 0.
    auto at = [&](std::int64_t frame) { return seen.at(static_cast<std::size_t>(frame)); };
    EXPECT_TRUE(at(2).Down);
    EXPECT_EQ(at(2).Pointer, glm::vec2(40, 40));
    EXPECT_TRUE(at(3).Up);
    EXPECT_TRUE(at(5).Down);
    EXPECT_EQ(at(5).Pointer, glm::vec2(100, 100));
    // The drag covers (60, -60) in 3 moves, so the first one lands at (100 + 20, 100 - 20). The
    // last, in frame 8, reaches the end with the button still held; the release follows a frame
    // later.
    EXPECT_EQ(at(6).Pointer, glm::vec2(120, 80));
    EXPECT_EQ(at(8).Pointer, glm::vec2(160, 40));
    EXPECT_TRUE(at(8).Held);
    EXPECT_TRUE(at(9).Up);
    // Frame 4 is in the list because the Space tap there must not count as the primary button.
    for (std::int64_t f : {0, 1, 4, 6, 7, 10, 11}) {
        EXPECT_FALSE(at(f).Down) << f;
        EXPECT_FALSE(at(f).Up) << f;
    }
}

TEST_F(InputTest, ScriptedKeysAreSeenInTheirFrame) {
    auto& script = engine.System<ScriptedInput>();
    script.KeyDown(3, "Up").KeyUp(3, "Up");  // the up waits a frame behind its down
    engine.StepFrames(3, Dt);
    // Three steps run frames 0 to 2, so both steps for frame 3 are still waiting.
    EXPECT_EQ(script.PendingSteps(), 2);
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKeyDown(engine, "Up"));
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Vertical"), 1);
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetKeyUp(engine, "Up"));
    EXPECT_FLOAT_EQ(Input::GetAxis(engine, "Vertical"), 0);
}

}  // namespace
}  // namespace boltsquad
