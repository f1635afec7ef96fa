/*
 * Drives the focus ring by keys, controller and mouse and checks which button or stop holds the
 * focus and what a press does. The fixture lays out six named buttons, each with a click counter
 * bound to it, and the tests read the focus back by name. The first key while the ring is hidden
 * brings it up on the button with the highest priority; later ones move it, so many tests send Tab
 * first and then set their own starting point. RowStop stands in for something in the game that
 * takes focus without being a button, and moves it between its own places.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_focus.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// Counts the clicks of the button on its object.
class ClickCounter : public ComponentOf<ClickCounter> {
public:
    int Clicks = 0;
    void Count() { ++Clicks; }
};

// Three places in a row, 100 pixels apart, at the screen's bottom left: the game's own stop.
class RowStop : public ComponentOf<RowStop>, public FocusStop {
public:
    // The focused place, 0 to 2, or -1 while the stop has no focus.
    int At = -1;
    std::vector<int> Presses;
    std::optional<Rect2D> FocusArea() const override { return Rect2D{{40, 40}, {260, 80}}; }
    // The places lie at x = 50, 150 and 250, so the borders at 100 and 200 pick the nearest:
    // coming from x = 270 enters at place 2.
    void FocusEnter(glm::vec2 from) override { At = from.x < 100 ? 0 : from.x > 200 ? 2 : 1; }
    void FocusLeave() override { At = -1; }
    bool FocusStep(FocusDirection d) override {
        // Up and Down add 99, which always lands past the last place. They therefore return false
        // like a step over the edge, with At unchanged, and the focus system looks for a target
        // outside the stop.
        const int next = At + (d == FocusDirection::Right ? 1 : d == FocusDirection::Left ? -1 : 99);
        if (next < 0 || next > 2) return false;
        At = next;
        return true;
    }
    // Needs At to be 0 or more. Searches that leave the stop start from this point, so it has to
    // follow the current place.
    glm::vec2 FocusPoint() const override { return {50.0f + 100.0f * static_cast<float>(At), 60}; }
    void FocusPress() override { Presses.push_back(At); }
    // Registration follows the enabled state, so switching the component off is enough to withdraw
    // the stop.
    void OnEnable() override { UiFocus::System(EngineOf(*this)).AddStop(*this, *this); }
    void OnDisable() override { UiFocus::System(EngineOf(*this)).RemoveStop(*this); }
};

// A screen canvas (0.5 pixels a unit on the 540 x 960 screen) with buttons around its middle:
//            corner
//     top
// left  middle  right
//    bottom (priority 2)
class FocusTest : public ::testing::Test {
protected:
    FocusTest()
        : canvas(CreateObject(engine, "Canvas").AddComponent<Canvas>()),
          input(engine.System<InputSystem>()),
          script(engine.System<ScriptedInput>()) {
        Add("top", {0, 400});
        Add("left", {-300, 0});
        Add("middle", {0, 0});
        Add("right", {300, 0});
        // The highest priority in the fixture, so this is where the ring appears when nothing else
        // has set the focus.
        Add("bottom", {0, -400}).GetComponent<Button>()->FocusPriority = 2;
        Add("corner", {400, 600});
        engine.Step(Dt);
    }

    SceneObject& Add(const std::string& name, glm::vec2 at, SceneObject* parent = nullptr) {
        // Without a parent the button goes on the fixture's canvas; a test passes its own to put
        // one elsewhere.
        SceneObject& o = CreateObject(name, parent ? parent : &canvas.Object());
        o.AddComponent<UiRect>().Place({0.5f, 0.5f}, at, {160, 100});
        o.AddComponent<Image>();
        ClickCounter& counter = o.AddComponent<ClickCounter>();
        // The delegate keeps the counter's address. The counter sits on the same object as the
        // button that calls it.
        o.AddComponent<Button>().OnClick().AddListener(
            Delegate<void()>::Bind(&counter, &ClickCounter::Count));
        buttons[name] = &o;
        return o;
    }

    FocusSystem& Focus() { return UiFocus::System(engine); }
    std::string Focused() {
        SceneObject* o = Focus().FocusedWidget();
        // Empty when no widget holds the focus.
        return o ? o->Name() : "";
    }
    int Clicks(const std::string& name) { return buttons.at(name)->GetComponent<ClickCounter>()->Clicks; }
    void Key(const char* key) {
        // Down and up both come before the step, and the tap must still count as one press.
        input.KeyDown(key);
        input.KeyUp(key);
        engine.StepFrames(2, Dt);
    }

    Engine engine;
    Canvas& canvas;
    InputSystem& input;
    ScriptedInput& script;
    std::map<std::string, SceneObject*> buttons;
};

TEST_F(FocusTest, TheFirstKeyShowsTheRingOnTheMostSensibleButtonWithoutMoving) {
    EXPECT_FALSE(Focus().RingShown());
    Key("Up");
    EXPECT_TRUE(Focus().RingShown());
    EXPECT_EQ(Focused(), "bottom");
    // With the ring showing, the same key now moves: from bottom at y = -400 up to middle at 0.
    Key("Up");
    EXPECT_EQ(Focused(), "middle");
}

struct MoveCase {
    const char* From;
    const char* Key;
    const char* To;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWay) {
    // Nearest is not plain distance: sideways offset weighs more. From right, top is 500 units
    // away and corner about 608, yet Up goes to corner, which is 100 to the side and not 300.
    // Where nothing lies that way, as Left from left, the focus stays.
    const MoveCase cases[] = {
        {"middle", "Up", "top"},      {"middle", "Left", "left"},  {"middle", "Right", "right"},
        {"middle", "Down", "bottom"}, {"left", "Right", "middle"}, {"right", "Up", "corner"},
        {"left", "Up", "top"},        {"top", "Right", "corner"},  {"left", "Left", "left"},
        {"bottom", "Down", "bottom"}, {"corner", "Down", "right"}, {"bottom", "Up", "middle"},
    };
    Key("Tab");  // shows the ring
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " " + c.Key);
        // Sets the start afresh, so no case depends on where the one before it ended.
        Focus().Focus(*buttons.at(c.From));
        Key(c.Key);
        EXPECT_EQ(Focused(), c.To);
    }
}

struct PressCase {
    const char* What;
    std::vector<std::string> Keys;
    std::vector<PadButton> Pad;
};

TEST_F(FocusTest, ReturnSpaceAndAPressTheFocusedButtonAsAClick) {
    const PressCase cases[] = {
        {"Return", {"Return"}, {}}, {"Space", {"Space"}, {}}, {"A", {}, {PadButton::A}}};
    Key("Tab");
    Focus().Focus(*buttons.at("left"));
    int expected = 0;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.What);
        for (const std::string& k : c.Keys) {
            input.KeyDown(k);
            input.KeyUp(k);
        }
        for (PadButton b : c.Pad) {
            input.PadButtonDown(b);
            input.PadButtonUp(b);
        }
        engine.StepFrames(2, Dt);
        // Exactly one more click for each source; counting both press and release would give two.
        EXPECT_EQ(Clicks("left"), ++expected);
    }
    // The higher priority of bottom has no say while the ring shows on another button.
    EXPECT_EQ(Clicks("bottom"), 0);
    // B is not a press.
    input.PadButtonDown(PadButton::B);
    engine.Step(Dt);
    EXPECT_EQ(Clicks("left"), expected);
}

TEST_F(FocusTest, APressWhileTheRingIsHiddenGoesToTheMostSensibleButton) {
    Key("Tab");
    Focus().Focus(*buttons.at("left"));
    // The mouse is used: the ring goes, and the next press is the screen's most sensible one.
    input.SetPointer({5, 5});
    // The pointer is at a corner of the screen, off the buttons, so this press hides the ring
    // without clicking anything.
    input.PressPrimary();
    input.ReleasePrimary();
    engine.StepFrames(2, Dt);
    EXPECT_FALSE(Focus().RingShown());
    Key("Return");
    // The earlier focus on left is forgotten with the ring: the hidden press clicks bottom and
    // shows the ring there in one go.
    EXPECT_EQ(Clicks("bottom"), 1);
    EXPECT_EQ(Clicks("left"), 0);
    EXPECT_TRUE(Focus().RingShown());
    EXPECT_EQ(Focused(), "bottom");
}

TEST_F(FocusTest, WithNothingSensibleAHiddenPressOnlyShowsTheRing) {
    // With this at 0 no button is sensible enough to be pressed unseen.
    buttons.at("bottom")->GetComponent<Button>()->FocusPriority = 0;
    Key("Space");
    EXPECT_TRUE(Focus().RingShown());
    for (const auto& [name, object] : buttons) EXPECT_EQ(Clicks(name), 0) << name;
}

TEST_F(FocusTest, TheGamesOwnPointerPressLeavesTheRing) {
    Key("Tab");
    // The same press with the default origin counts as the player's mouse and hides the ring.
    // Marked as the game's own, it does not.
    input.SetPointer({5, 5}, InputOrigin::Game);
    input.PressButton(0, InputOrigin::Game);
    engine.Step(Dt);
    EXPECT_TRUE(Focus().RingShown());
}

TEST_F(FocusTest, AControllerPluggedInShowsTheRingAndOutHidesIt) {
    input.PadConnect("Pad");
    engine.Step(Dt);
    EXPECT_TRUE(Focus().RingShown());
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "bottom");
    input.PadDisconnect();
    engine.Step(Dt);
    EXPECT_FALSE(Focus().RingShown());
}

TEST_F(FocusTest, AWindowOverTheButtonsTakesTheFocusAndHidesThem) {
    Key("Tab");
    Focus().Focus(*buttons.at("left"));
    // A window: a backdrop over the whole screen and its one button, on a canvas above.
    SceneObject& windowCanvas = CreateObject(engine, "WindowCanvas");
    // Above the fixture's canvas, so the backdrop's image covers the six buttons.
    windowCanvas.AddComponent<Canvas>().SortOrder = 5;
    SceneObject& backdrop = CreateObject("Backdrop", &windowCanvas);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>();
    Add("ok", {0, -200}, &windowCanvas).GetComponent<Button>()->FocusPriority = 10;
    // No key is sent: the step alone moves the focus off the covered button.
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "ok");
    // Nothing under the backdrop can be reached.
    for (const char* key : {"Up", "Down", "Left", "Right", "Tab"}) {
        Key(key);
        EXPECT_EQ(Focused(), "ok") << key;
    }
    Key("Return");
    EXPECT_EQ(Clicks("ok"), 1);
    // The window goes: the focus goes back to the most sensible button.
    windowCanvas.SetActive(false);
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "bottom");
}

TEST_F(FocusTest, AHeldDirectionRepeats) {
    Key("Tab");
    Focus().Focus(*buttons.at("left"));
    struct Source {
        const char* What;
        std::function<void(bool)> Hold;
    };
    // Each source gives the same direction by its own device, and the loop expects the same timing
    // from them.
    const Source sources[] = {
        {"arrow", [&](bool on) { on ? input.KeyDown("Right") : input.KeyUp("Right"); }},
        {"d-pad",
         [&](bool on) { on ? input.PadButtonDown(PadButton::Right) : input.PadButtonUp(PadButton::Right); }},
        {"stick", [&](bool on) { input.SetPadStick(on ? glm::vec2(0.8f, 0.3f) : glm::vec2(0)); }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.What);
        Focus().Focus(*buttons.at("left"));
        // With N = RepeatDelay / Dt in whole frames, the focus moves on the first frame, must
        // still be on middle after N - 1 frames, and has moved once more by N + 2.
        s.Hold(true);
        engine.Step(Dt);
        EXPECT_EQ(Focused(), "middle");
        // Not before the delay, then once.
        engine.StepFrames(static_cast<int>(FocusSystem::RepeatDelay / Dt) - 2, Dt);
        EXPECT_EQ(Focused(), "middle");
        engine.StepFrames(3, Dt);
        EXPECT_EQ(Focused(), "right");
        // Let go and stepped before the next source, so its hold starts a delay of its own.
        s.Hold(false);
        engine.StepFrames(2, Dt);
    }
}

TEST_F(FocusTest, TheStickCountsOnlyPastItsThreshold) {
    Key("Tab");
    Focus().Focus(*buttons.at("middle"));
    // A lean of 0.4 is under the threshold and does nothing.
    input.SetPadStick({0.4f, 0});
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "middle");
    input.SetPadStick({0.6f, 0.7f});  // up leans more than right
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "top");
}

TEST_F(FocusTest, DirectionsTakenByThePlayAreLeftToIt) {
    // Any component can own the directions; the counter serves here just as an owner.
    auto& player = CreateObject(engine, "steering").AddComponent<ClickCounter>();
    Key("Tab");
    Focus().Focus(*buttons.at("middle"));
    // Left now belongs to the player and leaves the focus alone, while Up, which was not taken,
    // still moves it.
    Focus().TakeDirections(player, /*horizontal=*/true, /*vertical=*/false);
    Key("Left");
    EXPECT_EQ(Focused(), "middle");
    Key("Up");
    EXPECT_EQ(Focused(), "top");
    // Given back, or its owner gone: the directions move the focus again.
    player.SetEnabled(false);
    Key("Right");
    EXPECT_EQ(Focused(), "corner");
}

TEST_F(FocusTest, TabWalksTheButtonsInReadingOrder) {
    Key("Tab");  // shows the ring on the most sensible button
    std::vector<std::string> order{Focused()};
    for (int i = 0; i < 6; ++i) {
        Key("Tab");
        order.push_back(Focused());
    }
    // Rows run from the top down and left to right within a row. Six steps go round the six
    // buttons, from bottom over to corner and back to bottom.
    EXPECT_EQ(order,
              (std::vector<std::string>{"bottom", "corner", "top", "left", "middle", "right", "bottom"}));
    // Shift stays down during the Tab, which then walks backwards.
    input.KeyDown("LeftShift");
    Key("Tab");
    EXPECT_EQ(Focused(), "right");
}

TEST_F(FocusTest, AStopIsEnteredWalkedAndLeftAtItsEdge) {
    RowStop& stop = CreateObject(engine, "row").AddComponent<RowStop>();
    Key("Tab");
    Focus().Focus(*buttons.at("bottom"));
    Key("Down");
    EXPECT_TRUE(Focus().IsFocused(stop));
    EXPECT_EQ(stop.At, 2);  // the place nearest to where the focus came from
    Key("Left");
    Key("Left");
    EXPECT_EQ(stop.At, 0);
    Key("Return");
    EXPECT_EQ(stop.Presses, std::vector<int>{0});
    // FocusStep refuses place -1 and no button lies further left, so the focus stays.
    Key("Left");  // the edge: nothing further left
    EXPECT_TRUE(Focus().IsFocused(stop));
    // Searched from (50, 60): left is 70 pixels to the side and 420 up, bottom 220 and 220.
    // Leaving also resets At to -1.
    Key("Up");  // from the place at the left end, the button most nearly above it
    EXPECT_EQ(Focused(), "left");
    EXPECT_EQ(stop.At, -1);
    // A stop that goes takes the focus with it.
    Focus().Focus(stop, {0, 0});
    stop.SetEnabled(false);
    engine.Step(Dt);
    EXPECT_EQ(Focused(), "bottom");
}

}  // namespace
}  // namespace boltsquad
