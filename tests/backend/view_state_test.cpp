/*
 * Checks that the renderer's view puts world points on the same pixels as the game's camera, so
 * that what is drawn and what the camera reports agree. ToPixels carries a point through the
 * view's clip space to pixels, and the tests compare that with Camera::WorldToScreenPoint, or with
 * the viewport's bounds when there is no camera.
 */
#include "backend/view_state.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace boltsquad {
namespace {

// Divides by w, then maps -1..1 to 0..1 and scales by the viewport: at a width of 540, x = 0 lands
// on pixel 270. A point with w = 0 has no answer.
glm::vec2 ToPixels(const ViewState& view, glm::vec3 world) {
    const glm::vec4 clip = view.ToClip(world);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * view.Viewport;
}

TEST(ViewState, DrawsWhereTheCameraMapsPointsToTheScreen) {
    Engine engine;
    // The same size as the viewport given to From, so both projections count in the same pixels.
    Screen::SetSize(engine, 540, 960);
    SceneObject& o = CreateObject(engine, "Camera");
    o.SetPosition({0, 7, -4.5f});
    o.LookAt({0, 0, 1.5f});
    Camera& camera = o.AddComponent<Camera>();
    camera.FieldOfView = 50;
    const ViewState view = ViewState::From(&camera, {540, 960});
    for (glm::vec3 p : {glm::vec3(0, 0, 1.5f), glm::vec3(-2, 0, 0), glm::vec3(2, 1, 2), glm::vec3(1, 3, 6)}) {
        const glm::vec3 expected = camera.WorldToScreenPoint(p);
        const glm::vec2 drawn = ToPixels(view, p);
        EXPECT_NEAR(drawn.x, expected.x, 0.05f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(drawn.y, expected.y, 0.05f) << p.x << " " << p.y << " " << p.z;
    }
    // The line from the camera at (0, 7, -4.5) to its target (0, 0, 1.5) is (0, -7, 6); a dot
    // product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(view.Forward, glm::normalize(glm::vec3(0, -7, 6))), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(view.Right, glm::vec3(1, 0, 0)), 1, 1e-4f) << "+x is right on the screen";
}

TEST(ViewState, WithoutACameraTheOriginIsInView) {
    const ViewState view = ViewState::From(nullptr, {540, 960});
    const glm::vec2 origin = ToPixels(view, {0, 0, 0});
    EXPECT_GT(origin.x, 0);
    EXPECT_LT(origin.x, 540);
    EXPECT_GT(origin.y, 0);
    EXPECT_LT(origin.y, 960);
    EXPECT_LT(ToPixels(view, {1, 0, 0}).x, ToPixels(view, {2, 0, 0}).x);
}

}  // namespace
}  // namespace boltsquad
