#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

// Writes down, in each frame step, whether the watched object is on its way out.
class PendingWatch : public ComponentOf<PendingWatch> {
public:
    PendingWatch(std::string tag, SceneObject* watched) : Tag(std::move(tag)), Watched(watched) {}
    std::string Tag;
    Handle<SceneObject> Watched;
    void OnFrame() override {
        if (Watched) Calls().push_back(Tag + (Watched->IsDestroyPending() ? ".pending" : ".alive"));
    }
};

TEST_F(EngineTest, AnExpiryCountsScaledTimeFromTheNextFrameAndRemovesItsObject) {
    SceneObject& shot = CreateObject(engine, "shot");
    Handle<SceneObject> handle(&shot);
    engine.ExpireAfter(shot, 0.05f);
    ASSERT_TRUE(engine.ExpiryRemaining(shot).has_value());
    EXPECT_FLOAT_EQ(*engine.ExpiryRemaining(shot), 0.05f);

    engine.Time().TimeScale = 0.5f;
    engine.Step(Dt);
    EXPECT_NEAR(*engine.ExpiryRemaining(shot), 0.05f - Dt / 2, 1e-6f);
    engine.Time().TimeScale = 1;
    engine.StepFrames(2);
    EXPECT_TRUE(handle);  // 0.05 - 2.5 frames of time: some left
    engine.Step(Dt);
    EXPECT_FALSE(handle);
}

TEST_F(EngineTest, AnEarlierRemovalAlreadySetStaysTheOneThatCounts) {
    SceneObject& effect = CreateObject(engine, "effect");
    engine.ExpireAfter(effect, 1.0f);
    engine.ExpireAfter(effect, 0.25f);
    engine.ExpireAfter(effect, 2.0f);
    EXPECT_FLOAT_EQ(*engine.ExpiryRemaining(effect), 0.25f);
    EXPECT_FALSE(engine.ExpiryRemaining(CreateObject(engine, "other")).has_value());
}

TEST_F(EngineTest, AnInactiveObjectsExpiryWaits) {
    SceneObject& effect = CreateObject(engine, "effect");
    Handle<SceneObject> handle(&effect);
    effect.SetActive(false);
    engine.ExpireAfter(effect, 2 * Dt);
    engine.StepFrames(10);
    EXPECT_TRUE(handle);
    EXPECT_FLOAT_EQ(*engine.ExpiryRemaining(effect), 2 * Dt);
    effect.SetActive(true);
    engine.StepFrames(3);
    EXPECT_FALSE(handle);
}

// The count runs where a component added at the same moment would step: after the ones
// attached before it, before the ones attached after it.
TEST_F(EngineTest, AnExpiryRemovesItsObjectInItsPlaceAmongTheFrameSteps) {
    SceneObject& shot = CreateObject(engine, "shot");
    SceneObject& watchers = CreateObject(engine, "watchers");
    watchers.AddComponent<PendingWatch>("before", &shot);
    engine.ExpireAfter(shot, Dt / 2);
    watchers.AddComponent<PendingWatch>("after", &shot);
    engine.Step(Dt);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"before.alive", "after.pending"}));
}

// A slot freed by an object that went another way is used again, and the object that held
// it before reads as gone, never as the new one's.
TEST_F(EngineTest, AnExpiryOfAnObjectDestroyedOtherwiseLeavesNothingBehind) {
    SceneObject& first = CreateObject(engine, "first");
    Handle<SceneObject> firstHandle(&first);
    engine.ExpireAfter(first, 5.0f);
    Destroy(first);
    engine.StepFrames(2);
    ASSERT_FALSE(firstHandle);

    SceneObject& second = CreateObject(engine, "second");
    Handle<SceneObject> secondHandle(&second);
    engine.ExpireAfter(second, 100 * Dt);
    // Short-lived ones about it: their slots come and go, and the step list is compacted under it.
    for (int i = 0; i < 50; ++i) {
        engine.ExpireAfter(CreateObject(engine, "spark"), Dt);
        engine.Step(Dt);
    }
    ASSERT_TRUE(secondHandle);
    EXPECT_NEAR(*engine.ExpiryRemaining(second), 50 * Dt, 1e-4f);
    engine.StepFrames(51);
    EXPECT_FALSE(secondHandle);
}

}  // namespace
}  // namespace boltsquad
