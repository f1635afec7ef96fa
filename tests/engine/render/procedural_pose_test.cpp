// The procedural pose: what the animator's state and the object's motion make of a bot's body.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/procedural_pose.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// A bot: a root with the animator and the pose, and a body (the posed target) under it.
class ProceduralPoseTest : public ::testing::Test {
protected:
    // The pose sits on the root and acts on the body below it. The body gets an offset of its own
    // so that a pose written into its transform would show up.
    void SetUp() override {
        root = &CreateObject(engine, "Bot");
        body = &CreateObject("Body", root);
        body->SetLocalPosition({0, 0.1f, 0});
        animator = &root->AddComponent<Animator>();
        pose = &root->AddComponent<ProceduralPose>();
        pose->SetTarget(body);
    }
    // The pose over `seconds`, one sample a frame, with `each` run before every frame.
    template <class F>
    std::vector<ProceduralPose> Sample(float seconds, F&& each) {
        std::vector<ProceduralPose> samples;
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 30 still gives 30
        // frames and Sample(Dt) gives exactly one.
        for (int frame = 0; frame < static_cast<int>(seconds / Dt + 0.5f); ++frame) {
            each(frame);
            engine.Step(Dt);
            // Copies the whole component, which freezes that frame's offset, angles and scale for
            // later inspection.
            samples.push_back(*pose);
        }
        return samples;
    }
    std::vector<ProceduralPose> Sample(float seconds) {
        return Sample(seconds, [](int) {});
    }
    static float MaxOf(const std::vector<ProceduralPose>& s, float (*f)(const ProceduralPose&)) {
        // An empty list of samples returns this starting value, so callers must sample at least
        // one frame.
        float best = -1e9f;
        for (const auto& p : s) best = std::max(best, f(p));
        return best;
    }
    static float MinOf(const std::vector<ProceduralPose>& s, float (*f)(const ProceduralPose&)) {
        float best = 1e9f;
        for (const auto& p : s) best = std::min(best, f(p));
        return best;
    }
    static float Lift(const ProceduralPose& p) { return p.Offset().y; }
    // Positive x tips the bot forward and negative x tips it backwards.
    static float Lean(const ProceduralPose& p) { return p.Angles().x; }
    static float Roll(const ProceduralPose& p) { return p.Angles().z; }

    Engine engine;
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    ProceduralPose* pose = nullptr;
};

TEST_F(ProceduralPoseTest, AStillBotWithNoFlagsIsDrawnAsPlaced) {
    Sample(1);
    EXPECT_FALSE(pose->IsPosing());
    // Compared exactly, so a still bot must get a true identity matrix and not one that is merely
    // close.
    EXPECT_EQ(pose->Matrix(), glm::mat4(1));
}

TEST_F(ProceduralPoseTest, RunningBobsLeansForwardAndSwaysBothWaysWithoutMovingAnything) {
    animator->SetBool("Run", true);
    Sample(0.5f);  // the stride blends in
    const auto samples = Sample(2);
    // Together with the next check this puts the bob between rest and RunBob: the stride lifts the
    // body but does not sink it.
    EXPECT_NEAR(MaxOf(samples, Lift), pose->RunBob, 0.01f);
    EXPECT_GE(MinOf(samples, Lift), -1e-4f);
    EXPECT_GT(MinOf(samples, Lean), pose->RunLean - 3);
    // Frames need not land on the peak of the sway, so 80 percent of it is enough, once on either
    // side.
    EXPECT_GT(MaxOf(samples, Roll), pose->RunSway * 0.8f);
    EXPECT_LT(MinOf(samples, Roll), -pose->RunSway * 0.8f);
    // Render state only: the body's own placement is what the game sees.
    EXPECT_EQ(body->LocalPosition(), glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(body->LocalRotation(), glm::identity<glm::quat>());
    EXPECT_EQ(root->Position(), glm::vec3(0));
}

TEST_F(ProceduralPoseTest, TheAnimatorsSpeedSetsTheStrideRate) {
    animator->SetBool("Run", true);
    Sample(0.5f);
    // Counts the peaks of the vertical offset over two seconds: a rise followed by a fall is one
    // bounce.
    auto bounces = [&] {
        int n = 0;
        float last = pose->Offset().y, rising = 0;
        for (const auto& p : Sample(2)) {
            const float d = p.Offset().y - last;
            if (rising > 0 && d < 0) ++n;
            // Frames without change keep the last direction, so a flat top is counted once instead
            // of being missed.
            if (d != 0) rising = d;
            last = p.Offset().y;
        }
        return n;
    };
    const int normal = bounces();
    animator->SetSpeed(2);
    // A bounce may be cut off at either edge of the two-second window, hence the allowance of one.
    EXPECT_NEAR(bounces(), 2 * normal, 1);
    EXPECT_NEAR(normal, 2 * pose->StrideRate, 1);
}

TEST_F(ProceduralPoseTest, IdleBreathesAndLayerOneWeightCrouchesIntoTheStance) {
    animator->SetBool("Idle", true);
    Sample(1);
    const auto idle = Sample(3);
    float low = 1e9f, high = -1e9f;
    // The range is tracked from lowest to highest, so it does not matter where in the breath the
    // sampling begins.
    for (const auto& p : idle) low = std::min(low, p.Scale().y), high = std::max(high, p.Scale().y);
    EXPECT_GT(high - low, pose->Breath);
    EXPECT_NEAR(MaxOf(idle, Lean), 0, 1e-4f);

    animator->SetLayerWeight(1, 0.7f);
    Sample(1);
    // The layer weight scales the stance: 0.7 gives 70 percent of the drop and of the lean. The
    // second of sampling before this lets it settle.
    EXPECT_NEAR(pose->Offset().y, -0.7f * pose->StanceDrop, 1e-3f);
    EXPECT_NEAR(pose->Angles().x, 0.7f * pose->StanceLean, 0.05f);
}

TEST_F(ProceduralPoseTest, EachDamagedTriggerFlinchesBackAndRecoversWithoutConsumingTheTrigger) {
    Sample(0.2f);
    animator->SetTrigger("Damaged");
    const auto flinch = Sample(pose->FlinchTime);
    EXPECT_LT(MinOf(flinch, Lean), -pose->FlinchAngle * 0.8f);
    // Goes a few frames beyond FlinchTime so that rounding cannot leave the flinch unfinished.
    Sample(0.05f);
    EXPECT_FALSE(pose->Flinching());
    EXPECT_NEAR(pose->Angles().x, 0, 1e-4f);
    // The pose must leave the trigger as it found it. The flag therefore cannot tell a second hit
    // from the first, and a new flinch has to come from the act of setting it.
    EXPECT_TRUE(animator->IsTriggerSet("Damaged"));

    // A trigger that stays set is not a new hit; setting it again is.
    Sample(0.5f);
    EXPECT_FALSE(pose->Flinching());
    animator->SetTrigger("Damaged");
    Sample(Dt);
    EXPECT_TRUE(pose->Flinching());
}

TEST_F(ProceduralPoseTest, DieTopplesItOverBackwardsAndItStaysDown) {
    animator->SetBool("Run", true);
    Sample(0.5f);
    animator->SetTrigger("Die");
    // Run is still set during and after the fall, so the stride must give way to it.
    Sample(pose->FallTime + 0.1f);
    EXPECT_TRUE(pose->Falling());
    EXPECT_NEAR(pose->Angles().x, -pose->FallAngle, 1);
    // Later hits do not make a dead bot flinch; it lies still.
    animator->SetTrigger("Damaged");
    const auto lying = Sample(1);
    EXPECT_FALSE(pose->Flinching());
    // Measures how much the lean varies, not its value, so it shows stillness wherever the body
    // came to rest.
    EXPECT_NEAR(MaxOf(lying, Lean) - MinOf(lying, Lean), 0, 0.5f);
}

// The expected signs of the lean and roll angles. Moving right, towards +x, gives a negative roll
// because a negative turn about z tips the top of the body to +x.
struct MotionCase {
    const char* Name;
    glm::vec3 Velocity;  // world units per second; the bot faces world +z
    float LeanSign;      // of the forward lean
    float RollSign;
};

// The base fixture already derives from Test, so only the parameter interface is added.
class ProceduralPoseMotionTest : public ProceduralPoseTest,
                                 public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ProceduralPoseMotionTest, TravellingHopsAndLeansIntoTheMotion) {
    const glm::vec3 v = GetParam().Velocity;
    // The position is set before each step, so at 2 units a second a step sees about 0.033 units
    // of travel. Frame 0 leaves the bot at the origin.
    const auto samples = Sample(1.5f, [&](int frame) { root->SetPosition(v * (frame * Dt)); });
    EXPECT_GT(MaxOf(samples, Lift), pose->HopHeight * 0.8f);
    const float lean = samples.back().Angles().x, roll = samples.back().Angles().z;
    // Reduces the angle to -1, 0 or 1. Within 1 of zero counts as upright, so slight wobble does
    // not fail a direction that expects 0.
    EXPECT_EQ(lean > 1 ? 1 : lean < -1 ? -1 : 0, GetParam().LeanSign) << lean;
    EXPECT_EQ(roll > 1 ? 1 : roll < -1 ? -1 : 0, GetParam().RollSign) << roll;
}

INSTANTIATE_TEST_SUITE_P(Directions, ProceduralPoseMotionTest,
                         ::testing::Values(MotionCase{"Rushing", {0, 0, 2}, 1, 0},
                                           MotionCase{"Retreating", {0, 0, -2}, -1, 0},
                                           MotionCase{"Right", {2, 0, 0}, 0, -1},
                                           MotionCase{"Left", {-2, 0, 0}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProceduralPoseTest, MotionIsReadInTheBotsOwnAxes) {
    root->SetEulerAngles({0, 180, 0});  // facing world -z, as an enemy faces the squad
    // After the half turn, travel along world -z is forward for the bot. Read in world axes it
    // would be a retreat and give a negative lean.
    const auto samples = Sample(1.5f, [&](int frame) { root->SetPosition({0, 0, -2 * frame * Dt}); });
    EXPECT_GT(samples.back().Angles().x, 1);  // rushing at the squad leans forward
}

TEST_F(ProceduralPoseTest, AJumpOfTheObjectIsNotMotion) {
    Sample(0.1f);
    // 40 units in one frame would be 2400 units a second if taken as travel, so the pose has to
    // disregard it altogether.
    root->SetPosition({0, 0, 40});
    Sample(Dt);
    EXPECT_NEAR(pose->Angles().x, 0, 1e-4f);
    EXPECT_NEAR(pose->Offset().y, 0, 1e-4f);
}

TEST_F(ProceduralPoseTest, TriggersBeforeTheBotWasShownDoNotPlay) {
    root->SetActive(false);
    // Set while the bot is inactive; showing it again must not play the fall late.
    animator->SetTrigger("Die");
    root->SetActive(true);
    Sample(1);
    EXPECT_FALSE(pose->Falling());
}

}  // namespace
}  // namespace boltsquad
