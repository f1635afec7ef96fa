/*
 * Runs particle effects on a stepped engine and checks how many particles exist, where they are
 * and whether the effect is playing or alive. Time reaches an effect through engine steps or a
 * direct Simulate call; emission by rate, timed bursts and Emit add particles, and lifetime, Clear
 * or deactivation remove them. Playing and being alive are separate states: a stopped effect stays
 * alive until its last particle ends. Most tests build their effect with MakeEffect, whose fixed
 * lifetime and direction let the expected numbers be worked out by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/particle_effect.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

class ParticleEffectTest : public ::testing::Test {
protected:
    // An effect with long-lived particles and no spread, so that counts and positions are exact.
    ParticleEffect& MakeEffect(SceneObject& object, float rate, int burst = 0) {
        // The settings follow AddComponent, when the effect is already playing. They still count
        // from the start because nothing is emitted before the first step.
        auto& e = object.AddComponent<ParticleEffect>();
        e.EmissionRate = rate;
        if (burst > 0) e.Bursts = {{0, burst}};
        // Far longer than the ordinary tests run, so particles do not expire unless a test
        // shortens the lifetime.
        e.StartLifetime = 100;
        e.ShapeAngle = 0;
        e.Duration = 5;
        return e;
    }
    Engine engine;
};

// Settings and steps beyond what an effect can show: the step returns at once, the effect holds
// no more than its cap, and it plays on.
TEST_F(ParticleEffectTest, ValuesBeyondReasonAreBoundedByTheCap) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        float Rate, Duration, Step;
    };
    const Case cases[] = {
        {"a huge rate", 1e30f, 5, Dt},       {"an infinite rate", inf, 5, Dt},
        {"a rate not a number", nan, 5, Dt}, {"a tiny duration", 10, 1e-30f, 1},
        {"a huge step", 10, 0.5f, 1e30f},    {"a duration not a number", 10, nan, Dt},
        {"an infinite step", 10, 5, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case also has a burst of 5, and its object stays in the engine, so effects from
        // earlier cases are stepped along with later ones.
        auto& e = MakeEffect(CreateObject(engine, c.What), c.Rate, 5);
        e.Duration = c.Duration;
        e.MaxParticles = 50;
        // The extreme step goes straight to the effect; the ordinary frames after it show that its
        // clock still works.
        e.Simulate(c.Step);
        engine.StepFrames(3, Dt);
        EXPECT_LE(e.ParticleCount(), 50);
        EXPECT_TRUE(e.IsPlaying());
    }
}

TEST_F(ParticleEffectTest, EmitsAtItsRateOverSteppedFrames) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 10);
    EXPECT_TRUE(e.IsPlaying());  // plays on awake
    // 30 frames are half a second, so a rate of 10 gives 5 particles.
    engine.StepFrames(30, Dt);
    EXPECT_EQ(e.ParticleCount(), 5);
    engine.StepFrames(30, Dt);
    EXPECT_EQ(e.ParticleCount(), 10);
}

TEST_F(ParticleEffectTest, ParticlesFlyAlongTheUpAxisAndFall) {
    auto& object = CreateObject(engine, "fx");
    object.SetPosition({1, 2, 3});
    object.SetEulerAngles({0, 0, -90});  // up turns to +x
    auto& e = MakeEffect(object, 0, 4);
    e.StartSpeed = 6;
    engine.Step(Dt);  // the burst appears at the emitter
    ASSERT_EQ(e.ParticleCount(), 4);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(e.Particles()[0].Position, glm::vec3(1, 2, 3), 1e-5f)));
    engine.StepFrames(30, Dt);
    // 30 frames at speed 6 cover 3 units along +x, from 1 to 4. The step that made the burst did
    // not move it.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(e.Particles()[3].Position, glm::vec3(4, 2, 3), 1e-4f)));

    e.Clear();
    e.GravityModifier = 1;
    // With a rate of 0 and a cycle of 5 seconds, nothing else is emitted in this test, so index 0
    // is the particle made here.
    e.Emit(1);
    engine.StepFrames(60, Dt);
    // Semi-implicit Euler over 60 steps: the fall is g * t^2 * (1 + 1/60) / 2.
    EXPECT_NEAR(e.Particles()[0].Position.y, 2 - 9.81f * 0.5f * (61.0f / 60.0f), 1e-3f);
    EXPECT_NEAR(e.Particles()[0].Position.x, 1 + 6, 1e-3f);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndLiveParticlesFinish) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 10);
    // At one second the five newest particles are roughly 0, 0.1, 0.2, 0.3 and 0.4 seconds old. A
    // lifetime of 0.45 falls between two emissions, so the count does not hang on rounding.
    e.StartLifetime = 0.45f;
    engine.StepFrames(60, Dt);
    EXPECT_EQ(e.ParticleCount(), 5);  // half a second's worth is alive at a time
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.IsAlive());
    // After 0.25 seconds the youngest particles are still within their 0.45; the next 20 frames
    // take even those past it.
    engine.StepFrames(15, Dt);
    EXPECT_GT(e.ParticleCount(), 0);
    engine.StepFrames(20, Dt);
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_TRUE(e.IsStopped());
}

TEST_F(ParticleEffectTest, ANonLoopingEffectStopsAfterItsDuration) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 10, 3);
    e.Looping = false;
    e.Duration = 1;
    // Added to the burst of 3 at time 0 from MakeEffect. A burst timed exactly at the duration
    // must still fire before the effect stops.
    e.Bursts.push_back({1, 2});  // at the very end of the cycle
    engine.StepSeconds(2, Dt);
    EXPECT_FALSE(e.IsPlaying());
    // Ten by rate in the one second of the cycle plus both bursts. The second second adds nothing.
    EXPECT_EQ(e.ParticleCount(), 10 + 3 + 2);
    EXPECT_TRUE(e.IsAlive());
}

TEST_F(ParticleEffectTest, ALongStepFiresEveryBurstItPasses) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 0, 1);
    e.Duration = 1;
    engine.Step(2.5f);
    EXPECT_EQ(e.ParticleCount(), 3);  // cycles starting at 0, 1 and 2
}

TEST_F(ParticleEffectTest, PlayWhilePlayingKeepsGoingAndPlayAfterStopRestarts) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 0, 2);
    engine.Step(Dt);
    // Play on a playing effect does not rewind it, otherwise the burst at time 0 would fire again
    // and give 4.
    e.Play();
    engine.Step(Dt);
    EXPECT_EQ(e.ParticleCount(), 2);
    // A plain Stop keeps the live particles, so the restarted burst adds 2 to the 2 already there.
    e.Stop();
    e.Play();
    engine.Step(Dt);
    EXPECT_EQ(e.ParticleCount(), 4);
    // The second argument also removes the live particles; the first extends the stop to child
    // effects.
    e.Stop(true, true);
    EXPECT_EQ(e.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayReachesChildEffectsAndWaitsWithoutPlayOnAwake) {
    auto& parent = CreateObject(engine, "fx");
    auto& child = CreateObject(engine, "trail", &parent);
    auto& p = MakeEffect(parent, 0, 1);
    p.PlayOnAwake = false;
    // The effect began to play when it was added, before PlayOnAwake was cleared, so it has to be
    // stopped by hand. The child below needs the same.
    p.Stop();
    auto& c = MakeEffect(child, 0, 1);
    c.Stop();
    engine.Step(Dt);
    EXPECT_EQ(p.ParticleCount() + c.ParticleCount(), 0);
    p.Play();
    EXPECT_TRUE(c.IsPlaying());
    engine.Step(Dt);
    EXPECT_EQ(c.ParticleCount(), 1);
    p.Stop(false);
    EXPECT_TRUE(p.IsAlive(true));
    p.Clear(true);
    EXPECT_EQ(c.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, DeactivationClearsAndReactivationPlaysAgain) {
    auto& object = CreateObject(engine, "fx");
    auto& e = MakeEffect(object, 0, 2);
    engine.Step(Dt);
    object.SetActive(false);
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsPlaying());
    object.SetActive(true);
    engine.Step(Dt);
    // The count is 2 and not 4: deactivation removed the first burst, and the new start fired it
    // once more.
    EXPECT_EQ(e.ParticleCount(), 2);
}

TEST_F(ParticleEffectTest, ACopyOfATemplatePlaysOnAwakeWhileTheTemplateStaysIdle) {
    Resources::RegisterTemplate("Tests/Impact", [](SceneObject& root) {
        auto& e = root.AddComponent<ParticleEffect>();
        e.Bursts = {{0, 6}};
        e.EmissionRate = 0;
    });
    SceneObject* original = Resources::Load("Tests/Impact");
    ASSERT_NE(original, nullptr);
    // glm takes w first, so this quaternion means no rotation.
    auto* copy =
        Instantiate(engine, *original, {0, 1, 0}, glm::quat(1, 0, 0, 0)).GetComponent<ParticleEffect>();
    engine.Step(Dt);
    EXPECT_EQ(copy->ParticleCount(), 6);
    EXPECT_FLOAT_EQ(copy->Particles()[0].Position.y, 1);
    EXPECT_FALSE(original->GetComponent<ParticleEffect>()->IsAlive());
}

TEST_F(ParticleEffectTest, RunsOnScaledTimeAndRespectsTheCap) {
    auto& e = MakeEffect(CreateObject(engine, "fx"), 1000);
    e.MaxParticles = 50;
    Time::SetTimeScale(engine, 0);
    engine.StepFrames(10, Dt);
    EXPECT_EQ(e.ParticleCount(), 0);
    Time::SetTimeScale(engine, 1);
    // Ten frames at 1000 a second would make about 166 particles, which the cap holds to 50. The
    // frames at time scale 0 must leave nothing saved up or emitted.
    engine.StepFrames(10, Dt);
    EXPECT_EQ(e.ParticleCount(), 50);
}

TEST_F(ParticleEffectTest, ASeedRepeatsTheSpray) {
    auto spray = [&](std::uint32_t seed) {
        auto& e = CreateObject(engine, "fx").AddComponent<ParticleEffect>();
        // The effect is already playing when the seed is set, so it takes Stop and then Play to
        // start from the new seed.
        e.RandomSeed = seed;
        e.ShapeRadius = 1;
        e.Stop();
        e.Play();  // seeds again
        e.Emit(3);
        // The lambda returns by value, so the sprays are copies that stay as they were while
        // further effects are created.
        return e.Particles();
    };
    auto a = spray(7), b = spray(7), c = spray(8);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].Velocity, b[i].Velocity);
    // A radius of 1 scatters the starting points, so a different seed shows in the position as
    // well.
    EXPECT_NE(a[0].Position, c[0].Position);
}

}  // namespace
}  // namespace boltsquad
