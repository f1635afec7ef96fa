#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/smooth_damp.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60;

struct GlideCase {
    float SmoothTime;
    float MaxSpeed;
    // After this many seconds the glide is within 1 % of the distance, and not before `NotBefore`.
    float NotBefore, Within;
};

// A glide of 10 units approaches without ever passing the goal, in about four smoothing times
// (a critically damped spring), slower under a speed cap.
TEST(SmoothDampTest, AGlideApproachesItsGoalWithoutOvershootInAboutFourSmoothingTimes) {
    const GlideCase cases[] = {
        {0.2f, INFINITY, 0.5f, 1.0f},
        {1.0f, INFINITY, 2.5f, 5.0f},
        {0.2f, 5.0f, 1.8f, 2.4f},  // 10 units at 5 a second take a little over 2 s
    };
    for (const GlideCase& c : cases) {
        glm::vec3 at(0), velocity(0);
        const glm::vec3 goal(10, 0, 0);
        float within = -1;
        for (int frame = 1; frame <= 600; ++frame) {
            at = SmoothDamp(at, goal, velocity, c.SmoothTime, Dt, c.MaxSpeed);
            ASSERT_LE(at.x, 10.0f) << c.SmoothTime;
            ASSERT_LE(glm::length(velocity), c.MaxSpeed * 1.0001f) << c.SmoothTime;
            if (within < 0 && 10 - at.x < 0.1f) within = frame * Dt;
        }
        EXPECT_GE(within, c.NotBefore) << c.SmoothTime;
        EXPECT_LE(within, c.Within) << c.SmoothTime;
    }
}

// The velocity is the glide's memory: a glide that starts moving away from its goal turns back
// smoothly instead of at once, and two half steps land near one whole step.
TEST(SmoothDampTest, TheCarriedVelocityKeepsTheMotionSmooth) {
    glm::vec3 velocity(-20, 0, 0);
    const glm::vec3 first = SmoothDamp(glm::vec3(0), glm::vec3(10, 0, 0), velocity, 0.3f, Dt);
    EXPECT_LT(first.x, 0);  // still carried away for a moment

    float v1 = 0, v2 = 0;
    const float whole = SmoothDamp(0.0f, 1.0f, v1, 0.5f, 0.1f);
    const float half = SmoothDamp(SmoothDamp(0.0f, 1.0f, v2, 0.5f, 0.05f), 1.0f, v2, 0.5f, 0.05f);
    EXPECT_NEAR(whole, half, 0.01f);
}

TEST(SmoothDampTest, NoTimeMovesNothingAndAZeroSmoothingTimeArrivesInOneStep) {
    glm::vec3 velocity(1, 2, 3);
    EXPECT_EQ(SmoothDamp(glm::vec3(1), glm::vec3(5), velocity, 0.2f, 0), glm::vec3(1));
    EXPECT_EQ(velocity, glm::vec3(1, 2, 3));
    float v = 0;
    EXPECT_NEAR(SmoothDamp(0.0f, 3.0f, v, 0, Dt), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace boltsquad
