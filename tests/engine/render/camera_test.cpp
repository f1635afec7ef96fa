/*
 * Checks how a camera converts between world and screen positions, and which camera counts as the
 * main one. The fixture creates an engine with one tilted camera, and the tests compare rays,
 * points and matrices against each other or against simple angles. Screen coordinates are pixels
 * with y growing upwards, and the third component is the depth along the view. Expected pixel
 * values rest on the default viewport of 540 by 960, so a test that changes the size cannot reuse
 * them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace boltsquad {
namespace {

// Failures are reported per axis and do not stop the test, so callers in a loop add a trace to
// show which point was wrong.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // A camera above and behind the origin, pitched down and yawed, like a battle view.
    CameraTest() : camera(CreateObject(engine, "Camera").AddComponent<Camera>()) {
        camera.Object().SetPosition({2, 8, -10});
        camera.Object().SetEulerAngles({35, 15, 0});
    }
    // Has to be declared before camera: members are initialised in this order, and the camera is
    // created inside the engine.
    Engine engine;
    Camera& camera;
};

TEST_F(CameraTest, HeadlessViewportIsThePortraitDefault) {
    EXPECT_EQ(camera.Viewport(), glm::vec2(540, 960));
    Screen::SetSize(engine, 1080, 1920);
    EXPECT_EQ(camera.Viewport(), glm::vec2(1080, 1920));
    // A viewport set on the camera takes precedence over the screen size.
    camera.SetViewport({300, 200});
    EXPECT_EQ(camera.Viewport(), glm::vec2(300, 200));
}

TEST_F(CameraTest, ScreenCentreRayRunsAlongForward) {
    Ray ray = camera.ScreenPointToRay(glm::vec2(270, 480));
    ExpectNear(ray.Direction, camera.Object().Forward(), 1e-5f);
    // It starts on the near plane.
    ExpectNear(ray.Origin, camera.Object().Position() + camera.Object().Forward() * camera.NearClip, 1e-4f);
}

TEST_F(CameraTest, ScreenEdgesAreAtHalfTheFieldOfView) {
    // Identity rotation, since glm takes w first; the view then runs along +z.
    camera.Object().SetRotation(glm::quat(1, 0, 0, 0));
    // The angle is vertical. Half of 90 degrees has a tangent of 1, so the top edge rises one unit
    // per unit of depth.
    camera.FieldOfView = 90;
    Ray top = camera.ScreenPointToRay(glm::vec2(270, 960));
    ExpectNear(top.Direction, glm::normalize(glm::vec3(0, 1, 1)), 1e-5f);
    // Right of the screen is world +x for an unrotated camera, scaled by the aspect ratio.
    Ray right = camera.ScreenPointToRay(glm::vec2(540, 480));
    ExpectNear(right.Direction, glm::normalize(glm::vec3(540.0f / 960.0f, 0, 1)), 1e-5f);
}

TEST_F(CameraTest, WorldScreenRoundTrips) {
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 3}, {-4, 2, 5}, {3, -1, 20}, {0, 0, 60}, {-2, 5, -4}};
    for (glm::vec3 world : points) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The points must lie in front of the camera, as the way back uses this depth.
        ASSERT_GT(screen.z, 0);
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
        // The ray through the point's screen position passes through the point.
        Ray ray = camera.ScreenPointToRay(screen);
        // The ray direction has unit length, so the dot product is the distance along the ray to
        // the point closest to world.
        float along = glm::dot(world - ray.Origin, ray.Direction);
        ExpectNear(ray.GetPoint(along), world, 1e-3f);
    }
}

// Depth ignores sideways offset: the point 12 ahead and 3 to the right is about 12.37 away, yet
// its z is 12. Behind the camera the depth is negative.
TEST_F(CameraTest, DepthIsDistanceAlongTheView) {
    glm::vec3 world =
        camera.Object().Position() + camera.Object().Forward() * 12.0f + camera.Object().Right() * 3.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(world).z, 12, 1e-4f);
    glm::vec3 behind = camera.Object().Position() - camera.Object().Forward() * 2.0f;
    EXPECT_LT(camera.WorldToScreenPoint(behind).z, 0);
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    const glm::vec3 points[] = {{1, 0, 3}, {-4, 2, 5}, {3, -1, 20}};
    for (glm::vec3 world : points) {
        glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1);
        // The division by w applies the perspective and brings visible points into the range -1 to
        // 1, which the lines below map to pixels.
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 540, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 960, screen.y, 1e-2f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // The near and far planes map to the ends of the depth range.
    glm::vec3 nearPoint = camera.Object().Position() + camera.Object().Forward() * camera.NearClip;
    glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(nearPoint, 1);
    EXPECT_NEAR(clip.z / clip.w, -1, 1e-4f);
}

TEST_F(CameraTest, LookAtPutsTheTargetInTheScreenCentre) {
    camera.Object().LookAt({5, 0, 7});
    glm::vec3 screen = camera.WorldToScreenPoint({5, 0, 7});
    EXPECT_NEAR(screen.x, 270, 1e-2f);
    EXPECT_NEAR(screen.y, 480, 1e-2f);
}

// A camera counts when it is enabled and IsMain is set, with the earlier one winning. The last
// count shows that the second camera still exists although there is no main camera.
TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::Main(engine), &camera);
    Camera& second = CreateObject(engine, "Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    second.IsMain = false;
    EXPECT_EQ(Camera::Main(engine), nullptr);
    camera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), &camera);
    Destroy(camera.Object());
    // The fixture's camera reference must not be used after this step.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    EXPECT_EQ(Camera::AllCameras(engine).size(), 1u);
}

TEST_F(CameraTest, BadSizesAreRefused) {
    LogCapture log;
    Screen::SetSize(engine, 0, 100);
    camera.SetViewport({-5, 10});
    EXPECT_EQ(camera.Viewport(), glm::vec2(540, 960));
    EXPECT_EQ(log.Lines().size(), 2u);
    // A field of view out of range is clamped rather than producing infinities.
    camera.FieldOfView = 400;
    Ray ray = camera.ScreenPointToRay(glm::vec2(0, 0));
    EXPECT_TRUE(std::isfinite(ray.Direction.x));
}

}  // namespace
}  // namespace boltsquad
