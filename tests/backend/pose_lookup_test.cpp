// The window draws the parts under a posed target with the pose, and everything else as placed.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "backend/pose_lookup.h"
#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/procedural_pose.h"

namespace boltsquad {
namespace {

bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        if (!glm::all(glm::epsilonEqual(a[c], b[c], 1e-4f))) return false;
    return true;
}

TEST(PoseLookup, PartsUnderAPosedTargetAreDrawnPosedAboutItAndTheRestAsPlaced) {
    Engine engine;
    SceneObject& bot = CreateObject(engine, "Bot");
    bot.SetPosition({3, 0, 5});
    SceneObject& body = CreateObject("Body", &bot);
    body.SetLocalScale(glm::vec3(2));
    SceneObject& torso = CreateObject("Torso", &body);
    torso.SetLocalPosition({0, 1, 0});
    SceneObject& head = CreateObject("Head", &torso);
    head.SetLocalPosition({0, 0.5f, 0});
    SceneObject& bar = CreateObject("Bar", &bot);
    bar.SetLocalPosition({0, 3, 0});
    bot.AddComponent<Animator>().SetBool("Run", true);
    auto& pose = bot.AddComponent<ProceduralPose>();
    pose.SetTarget(&body);

    PoseLookup lookup;
    lookup.Begin(engine.System<PoseSystem>().Poses());
    EXPECT_EQ(lookup.PosedTargets(), 0);  // not posing before its first frame
    EXPECT_EQ(lookup.WorldOf(torso), torso.LocalToWorld());

    engine.StepFrames(20);
    ASSERT_TRUE(pose.IsPosing());
    lookup.Begin(engine.System<PoseSystem>().Poses());
    EXPECT_EQ(lookup.PosedTargets(), 1);
    // Drawn as if the pose sat between the body and its parts: about the body's origin, at its scale.
    const glm::mat4 posedBody = body.LocalToWorld() * pose.Matrix();
    EXPECT_TRUE(Near(lookup.WorldOf(body), posedBody));
    const glm::mat4 torsoInBody = body.WorldToLocal() * torso.LocalToWorld();
    const glm::mat4 headInBody = body.WorldToLocal() * head.LocalToWorld();
    EXPECT_TRUE(Near(lookup.WorldOf(torso), posedBody * torsoInBody));
    EXPECT_TRUE(Near(lookup.WorldOf(head), posedBody * headInBody));
    EXPECT_EQ(lookup.WorldOf(bar), bar.LocalToWorld());
    EXPECT_EQ(lookup.WorldOf(bot), bot.LocalToWorld());

    pose.SetEnabled(false);
    lookup.Begin(engine.System<PoseSystem>().Poses());
    EXPECT_EQ(lookup.PosedTargets(), 0);
}

}  // namespace
}  // namespace boltsquad
