/*
 * Checks what a tween does to its object on arrival, when killed, when its target is destroyed,
 * and halfway. Each test steps the fixture's engine by hand, and a counter captured by OnComplete
 * shows whether completion was reported. An exact comparison marks a value that must be set, not
 * merely approached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

TEST_F(EngineTest, TweensCompleteStopWithoutCompletingAndEndSilentlyWithTheirTarget) {
    auto& a = CreateObject(engine, "a");
    int completed = 0;
    MoveTo(a, {10, 0, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepSeconds(0.25f, Dt);
    EXPECT_NEAR(a.Position().x, 5, 0.2f);
    engine.StepSeconds(0.3f, Dt);
    EXPECT_EQ(a.Position().x, 10);
    EXPECT_EQ(completed, 1);

    auto& b = CreateObject(engine, "b");
    auto t = MoveTo(b, {10, 0, 0}, 1)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepSeconds(0.5f, Dt);
    float where = b.Position().x;
    // The counter stays at the 1 that a's tween left, so a killed tween leaves its object where it
    // was and reports nothing.
    KillTweens(b);
    engine.StepSeconds(1, Dt);
    EXPECT_EQ(b.Position().x, where);
    EXPECT_EQ(completed, 1);

    auto& c = CreateObject(engine, "c");
    ScaleTo(c, 3, 1)->OnComplete([&] { ++completed; });
    Destroy(c);
    engine.StepSeconds(2, Dt);
    EXPECT_EQ(completed, 1);
    // Each of the three ends, by arrival, by kill and by a destroyed target, has to take its tween
    // out of the engine's list.
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

// A duration that is not a finite number of seconds (from an asset, a division by zero) ends the
// tween at its end value on its first step, rather than never.
TEST_F(EngineTest, ATweenOfNoFiniteDurationEndsAtOnce) {
    for (float duration : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::infinity(), -1.0f}) {
        SCOPED_TRACE(duration);
        auto& a = CreateObject(engine, "a");
        int completed = 0;
        MoveTo(a, {4, 0, 0}, duration)->OnComplete([&] { ++completed; });
        engine.Step(Dt);
        EXPECT_EQ(a.Position().x, 4);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(EngineTest, PunchEndsWhereItStartedAndRotationGoesTheShortestWay) {
    auto& a = CreateObject(engine, "a");
    a.SetLocalScale(glm::vec3(2));
    PunchScaleTween(a, glm::vec3(0.5f), 0.3f, 6, 0.5f);
    engine.StepFrames(2, Dt);  // a third of the way to the first swing's end
    EXPECT_GT(a.LocalScale().x, 2.1f);
    engine.StepSeconds(0.3f, Dt);
    EXPECT_EQ(a.LocalScale(), glm::vec3(2));

    auto& s = CreateObject(engine, "s");
    s.SetLocalPosition({1, 2, 3});
    PunchPositionTween(s, {0.5f, 0, 0}, 0.3f, 6, 0.5f);
    engine.StepFrames(2, Dt);
    EXPECT_GT(s.LocalPosition().x, 1.1f);
    EXPECT_EQ(s.LocalPosition().y, 2);
    engine.StepSeconds(0.3f, Dt);
    EXPECT_EQ(s.LocalPosition(), glm::vec3(1, 2, 3));

    // From 350 to 10 degrees is 20 by way of 360, so halfway the angle is about 0. It may read
    // 359.9 or 0.1, and the smaller of y and 360 - y is 0.1 for both.
    auto& r = CreateObject(engine, "r");
    r.SetEulerAngles({0, 350, 0});
    RotateTo(r, {0, 10, 0}, 1)->SetEase(Ease::Linear);
    engine.StepSeconds(0.5f, Dt);
    float y = r.EulerAngles().y;
    EXPECT_LT(std::min(y, 360 - y), 1.0f) << "halfway through 20 degrees, not 340";
}

}  // namespace
}  // namespace boltsquad
