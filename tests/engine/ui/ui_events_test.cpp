/*
 * Plays scripted pointer and touch input through an engine and checks which widgets receive it, in
 * what order, and what the scene gets to see. The script files actions under frame numbers,
 * stepping the engine plays them, and a recorder on the button appends what arrives to a log that
 * the tests compare. The label covering the button takes the hit, so events reach the button by
 * way of its child. The scroll tests build on the same fixture and add a view whose drags must
 * pass through an item that takes presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// Records the pointer events its object receives as "tag.event".
class PointerRecorder : public ComponentOf<PointerRecorder> {
public:
    PointerRecorder(std::string tag, std::vector<std::string>* log) : Tag(std::move(tag)), Log(log) {}
    std::string Tag;
    // Not owned: it points at the fixture's log, so recorders on several objects could share one
    // sequence.
    std::vector<std::string>* Log;
    // A copy of the data of the latest event of whatever kind, kept so that a test can read it
    // after the step.
    PointerEventData Last;
    void Note(const char* event, const PointerEventData& d) {
        Log->push_back(Tag + "." + event);
        Last = d;
    }
    void OnPointerEnter(const PointerEventData& d) override { Note("enter", d); }
    void OnPointerLeave(const PointerEventData& d) override { Note("leave", d); }
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("end", d); }
};

// Takes only presses, so drags pass on to the object above it.
class PressOnly : public ComponentOf<PressOnly>, public PointerEventReceiver {
public:
    int Downs = 0;
    // Drag events are missing from this mask, which is what lets a drag begun on this object go to
    // the ScrollRect above it while the press stays here.
    std::uint32_t ReceivedPointerEvents() const override { return PointerDownEvent | PointerUpEvent; }
    void OnPointerDown(const PointerEventData&) override { ++Downs; }
};

// What frame code saw of the primary press, raw and scene-facing.
class SceneProbe : public ComponentOf<SceneProbe> {
public:
    std::vector<std::string> Frames;
    void OnFrame() override {
        std::string s;
        if (Input::PrimaryDown(EngineOf(*this))) s += "D";
        if (Input::PrimaryHeld(EngineOf(*this))) s += "H";
        if (Input::PrimaryUp(EngineOf(*this))) s += "U";
        s += "/";
        if (Input::PrimaryDownInScene(EngineOf(*this))) s += "D";
        if (Input::PrimaryHeldInScene(EngineOf(*this))) s += "H";
        if (Input::PrimaryUpInScene(EngineOf(*this))) s += "U";
        if (EngineOf(*this).System<EventSystem>().IsPointerOverWidget()) s += "*";
        Frames.push_back(s);
    }
};

class UiEventsTest : public ::testing::Test {
protected:
    // A screen canvas (0.5 pixels a unit) with a button of 200 x 100 units in the middle of the
    // screen, [220, 320] x [455, 505] in pixels, and a label on the button.
    UiEventsTest()
        : canvas(CreateObject(engine, "Canvas").AddComponent<Canvas>()),
          input(engine.System<InputSystem>()),
          events(engine.System<EventSystem>()),
          script(engine.System<ScriptedInput>()) {
        button = &Widget("button", canvas.Object(), {0, 0}, {200, 100});
        button->AddComponent<Button>();
        button->AddComponent<PointerRecorder>("button", &log);
        // The label fills the button and is a raycast target, so a hit test at the button's centre
        // finds the label and not the button.
        label = &CreateObject("label", button);
        label->AddComponent<UiRect>().Stretch();
        label->AddComponent<Text>("Buy").RaycastTarget = true;
    }

    // An image widget centred at `position` units from the screen centre.
    SceneObject& Widget(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
        SceneObject& o = CreateObject(name, &parent);
        o.AddComponent<UiRect>().Place({0.5f, 0.5f}, position, size);
        o.AddComponent<Image>();
        return o;
    }

    // Members are initialised in the order they are declared, so the engine must stand before the
    // references the constructor takes from it.
    Engine engine;
    Canvas& canvas;
    InputSystem& input;
    EventSystem& events;
    ScriptedInput& script;
    SceneObject* button;
    SceneObject* label;
    std::vector<std::string> log;
    // The middle of the 540 x 960 screen, inside the button; the point below it is clear of the
    // button.
    const glm::vec2 centre{270, 480};
    const glm::vec2 away{30, 30};
};

TEST_F(UiEventsTest, PointerEventsComeInOrder) {
    script.Move(0, away)
        .Move(1, centre)                     // enter
        .Press(2, centre)                    // down
        .Move(3, centre + glm::vec2(3, 0))   // under the drag threshold
        .Move(4, centre + glm::vec2(8, 0))   // begin drag and drag
        .Move(5, centre + glm::vec2(12, 0))  // drag
        .Release(6)                          // up, end drag, click
        .Move(7, away);                      // leave
    // Nine steps run frames 0 to 8, one past the last scripted action.
    engine.StepFrames(9, Dt);
    // The 3 pixel move leaves no entry, and the 8 pixel one gives begin and drag in the same
    // frame. The click still comes after a drag because the release, at x = 282, is inside the
    // button, which ends at 320.
    const std::vector<std::string> expected = {"button.enter", "button.down",  "button.begin",
                                               "button.drag",  "button.drag",  "button.up",
                                               "button.end",   "button.click", "button.leave"};
    EXPECT_EQ(log, expected);
}

TEST_F(UiEventsTest, EventDataCarriesPositionMovementAndPressPoint) {
    auto* recorder = button->GetComponent<PointerRecorder>();
    script.Press(0, centre).Move(1, centre + glm::vec2(10, -4));
    engine.StepFrames(2, Dt);
    ASSERT_EQ(log.back(), "button.drag");
    EXPECT_EQ(recorder->Last.Position, centre + glm::vec2(10, -4));
    // Delta is the movement of this frame. With a single move since the press it equals the
    // distance from PressPosition.
    EXPECT_EQ(recorder->Last.Delta, glm::vec2(10, -4));
    EXPECT_EQ(recorder->Last.PressPosition, centre);
    EXPECT_EQ(recorder->Last.Button, 0);
    EXPECT_TRUE(recorder->Last.Dragging);
}

TEST_F(UiEventsTest, APressOnAWidgetDoesNotReachTheScene) {
    auto& probe = CreateObject(engine, "scene").AddComponent<SceneProbe>();
    script.Tap(1, centre).Tap(4, away);
    engine.StepFrames(6, Dt);
    // A tap presses in its own frame and releases in the next. The first, on the button, shows on
    // the raw side in frames 1 and 2 but not on the scene side; the star stays in frame 3 as the
    // mouse rests there. The second, away from widgets, shows on both sides.
    const std::vector<std::string> expected = {"/", "DH/*", "U/*", "/*", "DH/DH", "U/U"};
    EXPECT_EQ(probe.Frames, expected);
}

TEST_F(UiEventsTest, APressThatSlidesOffItsWidgetStaysWithTheInterface) {
    auto& probe = CreateObject(engine, "scene").AddComponent<SceneProbe>();
    script.Press(0, centre).Move(1, away).Release(2);
    engine.StepFrames(3, Dt);
    // In frame 1 the pointer has left the button, so the star is gone, yet the scene side stays
    // empty: where the press began decides who owns it until the release.
    const std::vector<std::string> expected = {"DH/*", "H/", "U/"};
    EXPECT_EQ(probe.Frames, expected);
    // Released away from the button: up and end of drag, but no click.
    EXPECT_EQ(log, (std::vector<std::string>{"button.enter", "button.down", "button.leave", "button.begin",
                                             "button.drag", "button.up", "button.end"}));
}

TEST_F(UiEventsTest, AClickOnTheLabelClicksTheButtonUnderIt) {
    int clicks = 0;
    button->GetComponent<Button>()->OnClick().AddListener(
        Delegate<void()>::Keyed(this, nullptr, [&] { ++clicks; }));
    script.Tap(0, centre);
    engine.StepFrames(2, Dt);
    // The hit stays with the label though the click is handled by its parent.
    EXPECT_EQ(events.WidgetUnderPointer(), label);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.back(), "button.click");
}

TEST_F(UiEventsTest, ClickHandlersHaveIdentityAndNeedAnInteractableButton) {
    auto& b = *button->GetComponent<Button>();
    int clicks = 0;
    // The two pointers given to Keyed are the handler's identity; the lambda takes no part in
    // comparing.
    auto handler = Delegate<void()>::Keyed(this, &clicks, [&] { ++clicks; });
    b.OnClick().AddListener(handler);
    // Adding an equal handler again changes nothing, so one click runs it once.
    b.OnClick().AddListener(handler);
    EXPECT_EQ(b.OnClick().Count(), 1);
    b.Interactable = false;
    script.Tap(0, centre);
    engine.StepFrames(2, Dt);
    EXPECT_EQ(clicks, 0);
    b.Interactable = true;
    // Click runs the handlers directly, with no pointer or step involved.
    b.Click();
    EXPECT_EQ(clicks, 1);
    // This delegate has a different, empty lambda but the same two keys, so it removes the handler
    // added above.
    b.OnClick().RemoveListener(Delegate<void()>::Keyed(this, &clicks, [] {}));
    b.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, TheTopWidgetTakesThePointer) {
    SceneObject& under = Widget("under", canvas.Object(), {400, 0}, {200, 200});
    SceneObject& over = Widget("over", canvas.Object(), {400, 0}, {200, 200});
    SceneObject& child = Widget("child", under, {0, 0}, {50, 50});
    // 400 units at half a pixel each put the widgets' centre 200 pixels right of the screen
    // centre, at x = 470, well clear of the button.
    glm::vec2 point = centre + glm::vec2(200, 0);
    EXPECT_EQ(events.HitTest(point), &over);  // later sibling above the earlier one and its child
    // No step is run between a change and the next HitTest, so each answer comes from the state at
    // the time of the call.
    over.GetComponent<Image>()->RaycastTarget = false;
    EXPECT_EQ(events.HitTest(point), &child);  // a child above its parent
    child.SetActive(false);
    EXPECT_EQ(events.HitTest(point), &under);
    under.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events.HitTest(point), nullptr);

    // A canvas of higher sort order is above, though made earlier or later.
    Canvas& popup = CreateObject(engine, "Popup").AddComponent<Canvas>();
    // The cover spans 150 x 150 pixels and hides the button. Both canvases have the default sort
    // order here, and the one made later wins the tie.
    SceneObject& cover = Widget("cover", popup.Object(), {0, 0}, {300, 300});
    EXPECT_EQ(events.HitTest(centre), &cover);
    popup.SortOrder = -1;
    EXPECT_EQ(events.HitTest(centre), label);
    popup.SetEnabled(false);
    // A disabled canvas takes no hits, however high its sort order.
    popup.SortOrder = 5;
    EXPECT_EQ(events.HitTest(centre), label);
}

TEST_F(UiEventsTest, WorldCanvasesTakeNoPointer) {
    Canvas& world = CreateObject(engine, "overhead").AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    world.WorldSize = {1000, 1000};
    SceneObject& bar = Widget("bar", world.Object(), {0, 0}, {1000, 1000});
    EXPECT_EQ(events.HitTest(away), nullptr);
    // Shows that the bar does belong to a canvas, so the missing hit above comes from the canvas
    // being in world space.
    EXPECT_NE(bar.GetComponent<UiRect>()->RootCanvas(), nullptr);
}

TEST_F(UiEventsTest, ATouchLeavesItsWidgetWhenItEnds) {
    input.TouchBegin(1, centre);
    engine.Step(Dt);
    input.TouchEnd(1);
    engine.StepFrames(2, Dt);
    // A mouse stays over the button after its release, but a lifted finger is nowhere, so leave
    // follows the click without any move.
    EXPECT_EQ(log, (std::vector<std::string>{"button.enter", "button.down", "button.up", "button.click",
                                             "button.leave"}));
    EXPECT_FALSE(events.IsPointerOverWidget());
}

TEST_F(UiEventsTest, AWidgetDestroyedUnderThePointerGetsNoMoreEvents) {
    script.Press(0, centre);
    engine.Step(Dt);
    Destroy(*button);
    engine.Step(Dt);
    // The 20 pixel move would start a drag on a living button. With the button gone, neither drag,
    // up nor click is logged.
    script.Move(2, centre + glm::vec2(20, 0)).Release(3);
    engine.StepFrames(3, Dt);
    EXPECT_EQ(log, (std::vector<std::string>{"button.enter", "button.down"}));
    EXPECT_EQ(events.RegisteredCount(), 0);
}

class ScrollRectTest : public UiEventsTest {
protected:
    // A 400 x 200 unit view (200 x 100 pixels, x from 170 to 370) over content 1200 units wide
    // that starts at the view's left edge, with an item that takes presses only.
    ScrollRectTest() {
        SceneObject& viewObject = Widget("view", canvas.Object(), {0, 600}, {400, 200});
        view = &viewObject.AddComponent<ScrollRect>();
        SceneObject& contentObject = CreateObject("content", &viewObject);
        UiRect& contentRect = contentObject.AddComponent<UiRect>();
        // Anchor and pivot are both at the left middle, so position 0 puts the content's left edge
        // on the view's. It spans 600 pixels, x 170 to 770, in a view 200 wide, which leaves 400
        // to scroll.
        contentRect.Place({0, 0.5f}, {0, 0}, {1200, 200}, {0, 0.5f});
        view->Content = &contentRect;
        // Placed from the content's middle at x = 470: 250 pixels to the left is 220, the x of
        // itemPoint.
        item = &Widget("item", contentObject, {-500, 0}, {100, 100}).AddComponent<PressOnly>();
    }
    float ContentLeft() { return view->Content->ScreenRect().Min.x; }
    ScrollRect* view;
    PressOnly* item;
    const glm::vec2 itemPoint{220, 780};
};

TEST_F(ScrollRectTest, DraggingScrollsTheContentWithinItsEnds) {
    EXPECT_FLOAT_EQ(ContentLeft(), 170);
    script.Drag(0, itemPoint, itemPoint - glm::vec2(100, 0), 4);
    engine.StepFrames(6, Dt);
    EXPECT_EQ(item->Downs, 1);  // the press went to the item, the drag to the view
    // The content moves by the full 100 pixels of the drag; nothing is lost to the drag threshold.
    EXPECT_FLOAT_EQ(ContentLeft(), 70);
    // 100 of the 400 pixels that can be scrolled.
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.25f, 1e-5f);
    // Dragging far past the right end stops there: content right edge on the view's right edge.
    script.Drag(10, {300, 780}, {-500, 780}, 4);
    // Script frames count from the engine's start. Six have run, so these are frames 6 to 15, and
    // the drag filed under 10 falls among them.
    engine.StepFrames(10, Dt);
    EXPECT_FLOAT_EQ(view->Content->ScreenRect().Max.x, 370);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1);
    view->SetHorizontalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentLeft(), 170);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewIsNotThereForThePointer) {
    SceneObject& outside = Widget("outside", view->Content->Object(), {260, 0}, {100, 100});  // x 575..625
    // The point is on the widget but beyond the view's right edge at 370.
    EXPECT_EQ(events.HitTest({600, 780}), nullptr);
    view->SetHorizontalNormalizedPosition(1);  // content moved 400 pixels left: now at 175..225
    EXPECT_EQ(events.HitTest({200, 780}), &outside);
}

TEST_F(ScrollRectTest, ScrollingCanBeSwitchedOff) {
    view->Horizontal = false;
    script.Drag(0, {300, 780}, {200, 780}, 4);
    engine.StepFrames(6, Dt);
    EXPECT_FLOAT_EQ(ContentLeft(), 170);
    // Switched back on first, so that the disabled component alone holds the content still in the
    // second drag.
    view->Horizontal = true;
    view->SetEnabled(false);
    script.Drag(10, {300, 780}, {200, 780}, 4);
    engine.StepFrames(10, Dt);
    EXPECT_FLOAT_EQ(ContentLeft(), 170);
}

}  // namespace
}  // namespace boltsquad
