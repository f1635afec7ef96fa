/*
 * Checks the geometry of the pointing hand, first from the parts PointingHandParts returns for a
 * rectangle, then through InterfaceDrawer, where an image named PointingHandSprite must give as
 * many quads as there are parts.
 */
#include "backend/pointing_hand.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "backend/interface_drawer.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

// The hand is drawn over its rectangle with the fingertip at the rectangle's point (0.3, 1):
// the raised finger, drawn last, ends there, and the hand reaches down to the rectangle's
// bottom and leans to the right.
TEST(PointingHand, TheFingertipIsAtTheTopAndTheHandHangsBelowIt) {
    // The rectangle is 190 wide and 260 high, which puts the expected tip at x = 100 + 0.3 × 190 =
    // 157 and y = 460.
    const Rect2D rect{{100, 200}, {290, 460}};
    const std::vector<HandPart> parts = PointingHandParts(rect, glm::vec4(1));
    ASSERT_GE(parts.size(), 10u);
    const HandPart& finger = parts.back();
    EXPECT_NEAR(finger.Radius, finger.Half.x, 1e-3f) << "a capsule";
    // Corners 2 and 3 are the finger's upper pair, so their midpoint is the end of the capsule
    // even when it leans.
    const glm::vec2 fingerTop = (finger.Corners[2] + finger.Corners[3]) * 0.5f;
    const glm::vec2 tip = rect.Min + PointingHandTip * rect.Size();
    EXPECT_LT(glm::distance(fingerTop, tip), rect.Height() * 0.01f);
    // Starts inside out, so the first corner sets both bounds.
    glm::vec2 low{1e9f}, high{-1e9f};
    for (const HandPart& part : parts)
        for (glm::vec2 c : part.Corners) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
    EXPECT_NEAR(low.y, rect.Min.y, rect.Height() * 0.1f);
    // Some part must reach beyond x = 157 + 76 = 233.
    EXPECT_GT(high.x, tip.x + rect.Width() * 0.4f) << "the hand leans: its body is to the right";
}

TEST(PointingHand, TheTintFadesEveryPartAndAnEmptyRectangleDrawsNothing) {
    const Rect2D rect{{0, 0}, {190, 260}};
    for (const HandPart& part : PointingHandParts(rect, {1, 1, 1, 0.5f})) EXPECT_LE(part.Colour.w, 0.5f);
    // A height of zero is enough to count as empty, even with a width of 100.
    EXPECT_TRUE(PointingHandParts({{0, 0}, {100, 0}}, glm::vec4(1)).empty());
}

TEST(PointingHand, AnImageOfThatNameIsDrawnAsTheHand) {
    Engine engine;
    Screen::SetSize(engine, 540, 960);
    FontAtlas font;
    ASSERT_TRUE(font.Open(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"));
    SceneObject& cameraObject = CreateObject(engine, "Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    SceneObject& hud = CreateObject(engine, "Hud");
    hud.AddComponent<Canvas>().ScaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject& element = CreateObject("Hand", &hud);
    element.AddComponent<UiRect>().Place({0, 0}, {50, 50}, {190, 260}, {0, 0});
    element.AddComponent<Image>(PointingHandSprite);

    InterfaceDrawer drawer;
    drawer.Begin();
    for (const auto& object : engine.Scene().Objects())
        for (const auto& component : object->Components()) drawer.Consider(*component);
    QuadBatch quads;
    drawer.AddScreenCanvases(quads, font, ViewState::From(&camera, {540, 960}));
    // The element at {50, 50} with size {190, 260} ends at {240, 310}. One quad per part shows
    // that the hand replaced the single quad of a plain image.
    EXPECT_EQ(static_cast<std::size_t>(quads.QuadCount()),
              PointingHandParts({{50, 50}, {240, 310}}, glm::vec4(1)).size());
}

}  // namespace
}  // namespace boltsquad
