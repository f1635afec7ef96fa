/*
 * Checks the arithmetic that turns anchors, pivots and sizes in canvas units into screen pixels or
 * world corners, and what is built on it: text size estimates, filled images and horizontal rows.
 * The fixture's canvas draws 1080 x 1920 units on a 540 x 960 screen, so most expected values are
 * units halved, with y growing upwards. Rectangles are read straight after a change, without
 * stepping the engine. Rows need a call to Apply or the end of a frame before their children move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// Compares the four edges one by one, so a failure names the edge. The tolerance is a thousandth
// of a pixel, for rounding in the scale factors.
void ExpectRect(Rect2D actual, Rect2D expected) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, 1e-3f);
    EXPECT_NEAR(actual.Min.y, expected.Min.y, 1e-3f);
    EXPECT_NEAR(actual.Max.x, expected.Max.x, 1e-3f);
    EXPECT_NEAR(actual.Max.y, expected.Max.y, 1e-3f);
}

class UiLayoutTest : public ::testing::Test {
protected:
    // A screen canvas of 1080 x 1920 units on the 540 x 960 headless screen: 0.5 pixels a unit.
    UiLayoutTest() : canvas(CreateObject(engine, "Canvas").AddComponent<Canvas>()) {}

    UiRect& Add(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        SceneObject& o = CreateObject(name, &parent);
        UiRect& r = o.AddComponent<UiRect>();
        // No pivot is given, so the element is centred on the position: 40 units wide at x = 50
        // spans 30 to 70 in its parent.
        r.Place(anchor, position, size);
        return r;
    }

    // Must be declared before the canvas reference, which the constructor takes from an object
    // made in this engine.
    Engine engine;
    Canvas& canvas;
};

struct ScaleCase {
    glm::vec2 Screen;
    float Match;
    float Factor;
};

TEST_F(UiLayoutTest, ScreenCanvasScalesFromItsReferenceResolution) {
    // Match 0 takes the width's ratio, 1080 / 1080 = 1, and match 1 the height's, 1080 / 1920 =
    // 0.5625. Between them the blend is geometric: at 0.5 it is the root of 1 x 0.5625 = 0.75, not
    // the average 0.78. A match of 7 counts as 1.
    const ScaleCase cases[] = {
        {{540, 960}, 0, 0.5f},      {{540, 960}, 1, 0.5f},       {{1080, 1080}, 0, 1},
        {{1080, 1080}, 1, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f}, {{1080, 1080}, 7, 0.5625f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Screen.x << "x" << c.Screen.y << " match " << c.Match);
        Screen::SetSize(engine, static_cast<int>(c.Screen.x), static_cast<int>(c.Screen.y));
        canvas.Match = c.Match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.Factor, 1e-5f);
        // The canvas's own rectangle covers the screen whatever the scale.
        ExpectRect(canvas.Object().GetComponent<UiRect>()->ScreenRect(), {glm::vec2(0), c.Screen});
    }
    // In this mode the factor is the given constant, whatever the screen and reference sizes.
    canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.ConstantScale = 2;
    EXPECT_EQ(canvas.ScaleFactor(), 2);

    // By the shorter side: the same widgets' size in portrait and landscape.
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    // The factor is the shorter side over 1080, as in 720 / 1080 = 0.667. Match still holds 7 from
    // the loop above and has no effect here, so the cases' own Match is not used.
    const ScaleCase shorter[] = {{{540, 960}, 0, 0.5f},
                                 {{960, 540}, 0, 0.5f},
                                 {{1280, 720}, 0, 0.6666667f},
                                 {{360, 1000}, 0, 0.3333333f}};
    for (const ScaleCase& c : shorter) {
        SCOPED_TRACE(testing::Message() << c.Screen.x << "x" << c.Screen.y << " by the shorter side");
        Screen::SetSize(engine, static_cast<int>(c.Screen.x), static_cast<int>(c.Screen.y));
        EXPECT_NEAR(canvas.ScaleFactor(), c.Factor, 1e-5f);
        ExpectRect(canvas.Object().GetComponent<UiRect>()->ScreenRect(), {glm::vec2(0), c.Screen});
    }
}

struct PlaceCase {
    glm::vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
    Rect2D Pixels;
};

TEST_F(UiLayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const PlaceCase cases[] = {
        // centred, fixed size: 200 x 100 units = 100 x 50 pixels around the screen centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
        // bottom-left anchor, pivot at the element's bottom left, moved right and up
        {{0, 0}, {0, 0}, {0, 0}, {40, 20}, {100, 60}, {{20, 10}, {70, 40}}},
        // top-right anchor, pivot at the element's top right, moved inwards
        {{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 100}, {{480, 890}, {530, 940}}},
        // stretched across the width, 100 units tall at the bottom, inset 10 units on each side
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 100}, {{5, 0}, {535, 50}}},
        // filling the parent
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {540, 960}}},
    };
    // One rectangle serves the whole table. The loop sets its anchors, pivot, position and size in
    // every case, so nothing carries over from the one before.
    UiRect& r = Add("panel", canvas.Object(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.AnchorMin.x << "," << c.AnchorMin.y << " pivot " << c.Pivot.x);
        r.SetAnchors(c.AnchorMin, c.AnchorMax);
        r.SetPivot(c.Pivot);
        r.SetAnchoredPosition(c.Position);
        // The size is added to the span between the anchors. Across the full width, 1080 - 20 =
        // 1060 units or 530 pixels, and the middle pivot shares the gap as 5 pixels a side. With
        // both anchors at one point it is the size itself.
        r.SetSizeDelta(c.SizeDelta);
        ExpectRect(r.ScreenRect(), c.Pixels);
    }
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentsPlacementAndScale) {
    UiRect& panel = Add("panel", canvas.Object(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    UiRect& icon = Add("icon", panel.Object(), {0, 0}, {50, 50}, {40, 40});
    ExpectRect(icon.ScreenRect(), {{170 + 15, 430 + 15}, {170 + 35, 430 + 35}});
    // Scaling the panel's object scales the child about the panel's pivot.
    panel.Object().SetLocalScale({2, 2, 1});
    ExpectRect(panel.ScreenRect(), {{70, 380}, {470, 580}});
    ExpectRect(icon.ScreenRect(), {{70 + 30, 380 + 30}, {70 + 70, 380 + 70}});
    EXPECT_EQ(icon.RootCanvas(), &canvas);
}

TEST_F(UiLayoutTest, ScreenPositionCanBeSetInPixels) {
    UiRect& panel = Add("panel", canvas.Object(), {0, 1}, {100, -100}, {400, 200});
    // With the canvas factor of 0.5, one unit inside the panel is now 0.25 pixels.
    panel.Object().SetLocalScale({0.5f, 0.5f, 1});
    UiRect& hand = Add("hand", panel.Object(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The setter has to undo the canvas factor as well as the panel's scale and place; reading the
    // position back shows that it does.
    hand.SetScreenPosition({300, 123});
    EXPECT_NEAR(hand.ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(hand.ScreenPosition().y, 123, 1e-3f);
}

TEST_F(UiLayoutTest, AnElementOutsideAnyCanvasHasNoCanvas) {
    SceneObject& loose = CreateObject(engine, "loose");
    UiRect& r = loose.AddComponent<UiRect>();
    EXPECT_EQ(r.RootCanvas(), nullptr);
    // Size still works without a canvas and gives the default of 100 x 100.
    EXPECT_EQ(r.Size(), glm::vec2(100, 100));
}

TEST_F(UiLayoutTest, WorldCanvasCornersLieAroundItsObject) {
    SceneObject& bot = CreateObject(engine, "bot");
    bot.SetPosition({3, 1, 2});
    Canvas& world = CreateObject("overhead", &bot).AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    world.Object().SetLocalPosition({0, 2, 0});
    world.WorldSize = {200, 50};
    world.WorldScale = 0.01f;
    // The object is at (3, 3, 2), its parent's position plus its own. The canvas measures 200 x
    // 0.01 = 2 by 50 x 0.01 = 0.5 around it. Corners come as bottom left, top left, top right,
    // bottom right, and the comparison by index relies on that order.
    auto corners = world.Object().GetComponent<UiRect>()->WorldCorners();
    const glm::vec3 expected[4] = {{2, 2.75f, 2}, {2, 3.25f, 2}, {4, 3.25f, 2}, {4, 2.75f, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(corners[i].z, expected[i].z, 1e-5f);
    }
}

TEST_F(UiLayoutTest, TextSizeIsEstimatedFromItsCharacters) {
    Text text("Level 3", 40);
    // A character counts as half the font size wide and a line as 1.2 times the size high: 7 x 20
    // by 48 at size 40.
    EXPECT_EQ(text.PreferredSize(), glm::vec2(7 * 20, 48));
    text.Value = "Stage\n1/3";
    // The width is that of the longest line, "Stage" with 5 characters, and the height counts both
    // lines.
    EXPECT_EQ(text.PreferredSize(), glm::vec2(5 * 20, 2 * 48));
    text.Value = "Geld: 5 €";  // the euro sign is three bytes, one character
    EXPECT_EQ(text.PreferredSize().x, 9 * 20);
    text.Value.clear();
    // An empty text has no height either, not that of one line.
    EXPECT_EQ(text.PreferredSize(), glm::vec2(0));
}

TEST_F(UiLayoutTest, FillAmountIsClampedAndShapesTheFilledPart) {
    Image image;
    // Pairs of input and stored value: whatever is outside 0 to 1 goes to the nearer end, infinity
    // included.
    const float inputs[][2] = {{0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {0, 0}, {-3, 0}, {INFINITY, 1}};
    for (auto& c : inputs) {
        image.SetFillAmount(c[0]);
        EXPECT_EQ(image.FillAmount(), c[1]) << c[0];
    }
    LogCapture log;
    image.SetFillAmount(0.5f);
    // NaN has no nearer end, so it is refused: the old 0.5 stays and one line is logged.
    image.SetFillAmount(NAN);
    EXPECT_EQ(image.FillAmount(), 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);

    Rect2D bar{{100, 10}, {300, 30}};
    ExpectRect(image.FilledRect(bar), bar);  // a simple image draws whole
    image.Type = ImageType::Filled;
    image.SetFillAmount(0.25f);
    // A quarter of 200 pixels is 50, measured from the left end here and from the right end below.
    ExpectRect(image.FilledRect(bar), {{100, 10}, {150, 30}});
    image.Origin = FillOrigin::Right;
    ExpectRect(image.FilledRect(bar), {{250, 10}, {300, 30}});
}

class HorizontalLayoutTest : public UiLayoutTest {
protected:
    // A 600 x 100 unit bar (300 x 50 pixels, from x 120 to 420 and y 455 to 505) with three segments.
    HorizontalLayoutTest() {
        bar = &Add("bar", canvas.Object(), {0.5f, 0.5f}, {0, 0}, {600, 100});
        group = &bar->Object().AddComponent<HorizontalLayoutGroup>();
        // 20 units at the left and right and 10 at the top and bottom leave 560 x 80 units for the
        // children.
        group->Padding = {20, 20, 10, 10};
        group->Spacing = 10;
        for (const char* name : {"a", "b", "c"})
            segments.push_back(&Add(name, bar->Object(), {0, 0}, {0, 0}, {100, 40}));
    }
    UiRect* bar;
    HorizontalLayoutGroup* group;
    std::vector<UiRect*> segments;
};

TEST_F(HorizontalLayoutTest, ChildrenKeepTheirSizesSideBySide) {
    group->ChildAlignment = UiAlignment::UpperLeft;
    group->Apply();
    // Left edges in units from the bar's left: 20, 130, 240; tops 10 units below the bar's top.
    const float lefts[] = {20, 130, 240};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(segments[i]->ScreenRect(),
                   {{120 + lefts[i] / 2, 505 - 5 - 20}, {120 + lefts[i] / 2 + 50, 505 - 5}});
    }
}

TEST_F(HorizontalLayoutTest, AlignmentPlacesTheRowAndEachChild) {
    group->ChildAlignment = UiAlignment::MiddleCenter;
    group->Apply();
    // Row of 3 × 100 + 2 × 10 = 320 units in 560: starts 20 + 120 = 140 units in; middle of 80 units.
    ExpectRect(segments[0]->ScreenRect(), {{120 + 70, 480 - 10}, {120 + 70 + 50, 480 + 10}});
    group->ChildAlignment = UiAlignment::LowerRight;
    group->Apply();
    // The last child ends at the padding: 10 pixels in from the bar's right edge at 420 and 5 up
    // from its bottom at 455.
    ExpectRect(segments[2]->ScreenRect(), {{420 - 10 - 50, 455 + 5}, {420 - 10, 455 + 5 + 20}});
}

TEST_F(HorizontalLayoutTest, ControlledWidthsShareTheRow) {
    group->ChildControlWidth = true;
    group->ChildControlHeight = true;
    group->Apply();
    // (560 - 20) / 3 = 180 units each, the full inner height of 80 units.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(segments[i]->Size().x, 180, 1e-3f);
        EXPECT_NEAR(segments[i]->Size().y, 80, 1e-3f);
        // Each start is 180 + 10 = 190 units after the last: the second child is at 120 + 210 / 2
        // = 225 pixels.
        EXPECT_NEAR(segments[i]->ScreenRect().Min.x, 120 + (20 + i * 190) / 2.0f, 1e-3f);
    }
}

TEST_F(HorizontalLayoutTest, InactiveAndDestroyedChildrenLeaveTheRowAtTheFrameEnd) {
    group->ChildControlWidth = true;
    segments[1]->Object().SetActive(false);
    // Apply is not called here; the step alone must lay the row out again.
    engine.Step(Dt);
    // Two children share 560 - 10 = 550 units. The second of them starts at 20 + 275 + 10 = 305.
    EXPECT_NEAR(segments[0]->Size().x, 275, 1e-3f);
    EXPECT_NEAR(segments[2]->ScreenRect().Min.x, 120 + (20 + 285) / 2.0f, 1e-3f);
    Destroy(segments[0]->Object());
    engine.Step(Dt);
    // A lone child gets the full inner width, with no spacing taken off.
    EXPECT_NEAR(segments[2]->Size().x, 560, 1e-3f);
    EXPECT_NEAR(segments[2]->ScreenRect().Min.x, 130, 1e-3f);
}

TEST_F(HorizontalLayoutTest, TextChildrenGetTheirPreferredWidth) {
    group->ChildControlWidth = true;
    // Without this the children would share the spare width and the text's own width would not
    // show.
    group->ChildForceExpandWidth = false;
    segments[0]->Object().AddComponent<Text>("x2", 50);  // 2 × 25 = 50 units
    group->Apply();
    EXPECT_NEAR(segments[0]->Size().x, 50, 1e-3f);
    // This child has no text to ask for a width, so it shrinks to nothing, but the spacing before
    // it still counts.
    EXPECT_NEAR(segments[1]->Size().x, 0, 1e-3f);
    EXPECT_NEAR(segments[1]->ScreenRect().Min.x, 120 + (20 + 50 + 10) / 2.0f, 1e-3f);
}

}  // namespace
}  // namespace boltsquad
