/*
 * Checks the camera placement that fits a world box into the free part of the screen. The
 * parameterized test calls FrameBox directly, moves a camera to the returned position and projects
 * the box's corners back to the viewport, so the result is judged by what the camera sees. The
 * second test runs the ViewFraming component on a canvas with two covers, resizing the screen and
 * stepping a frame before it reads the framed rectangle.
 */
#include "screens/view_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"

namespace boltsquad {
namespace {

struct FrameCase {
    glm::ivec2 Screen;
    FreeBand Band;
    // GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter of
    // a failing case; without it the struct would be shown as raw bytes.
    friend void PrintTo(const FrameCase& c, std::ostream* os) {
        *os << c.Screen.x << "x" << c.Screen.y << " band " << c.Band.Bottom << ".." << c.Band.Top << ", "
            << c.Band.Left << ".." << c.Band.Right;
    }
};

class FrameBoxTest : public ::testing::TestWithParam<FrameCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the screen size and camera set in one
    // never reach the next.
    Engine engine;
};

// For screens from 9:21 to 16:9 and bands of every kind, the framed box lies inside the band with
// the margin to spare, and touches it (with the margin) on two opposite sides: no closer framing
// would fit.
TEST_P(FrameBoxTest, TheBoxFillsTheBandAndStaysInIt) {
    const FrameCase& c = GetParam();
    Screen::SetSize(engine, c.Screen.x, c.Screen.y);
    SceneObject& object = CreateObject(engine, "Camera");
    object.SetPosition({0, 8, -3});
    object.LookAt({0, 6.3f, -2});
    Camera& camera = object.AddComponent<Camera>();
    const FramingBox box{{-2.5f, 0, -0.5f}, {2.5f, 2, 2.5f}};
    const float margin = 0.03f;
    // Only the position is replaced: the rotation from LookAt, about 60 degrees downwards (1.7
    // down for 1 forward), is an input to FrameBox and stays as it was.
    object.SetPosition(FrameBox(object.Rotation(), camera.FieldOfView, camera.Aspect(), box, c.Band, margin));
    // Both start far beyond any viewport value, so the first corner replaces them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int n = 0; n < 8; ++n) {
        // The bits of n pick Min or Max for x, y and z: n = 5 sets bits 0 and 2, giving (2.5, 0,
        // 2.5).
        const glm::vec3 corner{(n & 1) ? box.Max.x : box.Min.x, (n & 2) ? box.Max.y : box.Min.y,
                               (n & 4) ? box.Max.z : box.Min.z};
        const glm::vec3 v = camera.WorldToViewportPoint(corner);
        // The x and y of a point behind the camera say nothing about the framing, so the case
        // stops here.
        ASSERT_GT(v.z, 0) << "a corner behind the camera";
        lo = glm::min(lo, glm::vec2(v));
        hi = glm::max(hi, glm::vec2(v));
    }
    const float tolerance = 1e-3f;
    EXPECT_GE(lo.x, c.Band.Left + margin - tolerance);
    EXPECT_LE(hi.x, c.Band.Right - margin + tolerance);
    EXPECT_GE(lo.y, c.Band.Bottom + margin - tolerance);
    EXPECT_LE(hi.y, c.Band.Top - margin + tolerance);
    // One filled direction is enough, as the box and the band rarely share proportions. For a band
    // from 0 to 1 across, the box must reach below 0.04 and above 0.96.
    const bool fillsAcross = lo.x < c.Band.Left + margin + 0.01f && hi.x > c.Band.Right - margin - 0.01f;
    const bool fillsUp = lo.y < c.Band.Bottom + margin + 0.01f && hi.y > c.Band.Top - margin - 0.01f;
    EXPECT_TRUE(fillsAcross || fillsUp) << lo.x << " " << hi.x << " " << lo.y << " " << hi.y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameBoxTest,
                         ::testing::Values(FrameCase{{540, 960}, {}},
                                           FrameCase{{540, 960}, {0.22f, 0.9f, 0, 1}},
                                           FrameCase{{360, 840}, {0.15f, 0.93f, 0, 1}},
                                           FrameCase{{360, 1000}, {0.15f, 0.9f, 0, 1}},
                                           FrameCase{{1280, 720}, {0.4f, 0.85f, 0, 1}},
                                           FrameCase{{1280, 720}, {0, 0.85f, 0, 0.7f}},
                                           FrameCase{{1000, 1000}, {0.3f, 0.8f, 0.1f, 0.9f}}));

// The framing keeps the view clear of the interface: below the top bar, above the buttons, and
// frames again when the screen changes shape.
TEST(ViewFramingTest, TheViewStaysClearOfTheCoversAndFollowsTheScreen) {
    Engine engine;
    Screen::SetSize(engine, 540, 960);
    SceneObject& cameraObject = CreateObject(engine, "Camera");
    cameraObject.SetPosition({0, 8, -3});
    cameraObject.LookAt({0, 6.3f, -2});
    Camera& camera = cameraObject.AddComponent<Camera>();
    SceneObject& canvasObject = CreateObject(engine, "Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    SceneObject& bar = CreateObject("TopBar", &canvasObject);
    UiRect& barRect = bar.AddComponent<UiRect>();
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 160});
    SceneObject& button = CreateObject("Button", &canvasObject);
    UiRect& buttonRect = button.AddComponent<UiRect>();
    buttonRect.Place({0.5f, 0}, {0, 200}, {520, 300});

    ViewFraming& framing = cameraObject.AddComponent<ViewFraming>();
    framing.SetCamera(&camera);
    framing.SetBox({{-2.5f, 0, -0.5f}, {2.5f, 2, 2.5f}});
    framing.AddCover(&barRect);
    framing.AddCover(&buttonRect);
    framing.AddLandscapePlace(&buttonRect, {1, 0}, {-300, 200});
    // Portrait, landscape, then portrait again: the last size shows that the button returns from
    // its landscape place to its first anchor.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(360, 1000)}) {
        Screen::SetSize(engine, size.x, size.y);
        engine.StepFrames(1);
        const Rect2D view = framing.FramedRect();
        for (const UiRect* cover : {&barRect, &buttonRect}) {
            const Rect2D r = cover->ScreenRect();
            // Rectangles overlap only when their ranges cross on both axes; the strict comparisons
            // let the view touch a cover's edge.
            const bool overlaps =
                r.Min.x < view.Max.x && view.Min.x < r.Max.x && r.Min.y < view.Max.y && view.Min.y < r.Max.y;
            EXPECT_FALSE(overlaps) << size.x << "x" << size.y << ": " << cover->Object().Name();
        }
        EXPECT_GE(view.Min.x, 0);
        EXPECT_LE(view.Max.x, size.x);
        EXPECT_EQ(buttonRect.AnchorMin(), size.x > size.y ? glm::vec2(1, 0) : glm::vec2(0.5f, 0));
    }
}

}  // namespace
}  // namespace boltsquad
