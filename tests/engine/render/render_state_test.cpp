/*
 * Checks the state that render components hold: materials, tints under tween, visibility, custom
 * meshes, animator settings and a position constraint. A recurring question is what belongs to one
 * component and what is shared: copies get their own materials and animator state but the same
 * custom mesh. Material slots keep their address when their content is replaced, which is what
 * lets handles and running tweens survive a swap. Tests that destroy objects step the engine
 * afterwards, since removal waits for the end of a frame.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rig_constraint.h"
#include "engine/render/sprite_renderer.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;
const Colour Red{1, 0, 0, 1};
const Colour Blue{0, 0, 1, 1};

class RenderStateTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RenderStateTest, ACopiedTemplateOwnsCopiesOfItsMaterials) {
    auto& root = CreateObject(engine, "bot");
    auto& body = CreateObject("body", &root);
    auto& mesh = body.AddComponent<MeshRenderer>(MeshKind::Capsule, Material("Body", Red));
    // The constructor's material takes slot 0 and this one slot 1. AddMaterial returns the stored
    // material, so the float is set on the slot itself.
    mesh.AddMaterial(Material("Visor", Blue)).SetFloat("_Arc1", 90);

    auto& copy = Instantiate(engine, root);
    auto* copied = copy.Find("body")->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Kind, MeshKind::Capsule);
    ASSERT_EQ(copied->MaterialCount(), 2u);
    // Different addresses are the point here; the recolouring below then proves that a change to
    // the copy does not reach the original.
    EXPECT_NE(copied->GetMaterial(0), mesh.GetMaterial(0));
    EXPECT_EQ(copied->GetMaterial(1)->Name, "Visor");
    EXPECT_FLOAT_EQ(copied->GetMaterial(1)->GetFloat("_Arc1"), 90);

    copied->GetMaterial(0)->SetColour(Blue);
    EXPECT_EQ(mesh.GetMaterial(0)->GetColour(), Red);
}

TEST_F(RenderStateTest, SetMaterialCopiesIntoTheSameInstance) {
    auto& mesh = CreateObject(engine, "part").AddComponent<MeshRenderer>(MeshKind::Box, Material("Own", Red));
    Material* slot = mesh.GetMaterial();
    Handle<Material> handle(slot);
    Material drag("Drag", Blue);

    // The content is assigned into the existing slot, so both the raw pointer and the handle go on
    // referring to it.
    mesh.SetMaterial(0, drag);
    EXPECT_EQ(mesh.GetMaterial(), slot);
    EXPECT_EQ(handle.Get(), slot);
    EXPECT_EQ(slot->Name, "Drag");
    EXPECT_EQ(slot->GetColour(), Blue);
    drag.SetColour(Red);
    EXPECT_EQ(slot->GetColour(), Blue);  // a copy, not a link

    LogCapture log;
    // Slots 3 and 5 do not exist. The write and the read are logged once each, and the write does
    // not add a slot.
    mesh.SetMaterial(3, drag);
    EXPECT_EQ(mesh.GetMaterial(5), nullptr);
    EXPECT_EQ(log.Count("no material"), 2);
    EXPECT_EQ(mesh.MaterialCount(), 1u);
}

TEST_F(RenderStateTest, ColourTweenRunsOnARendererMaterial) {
    auto& mesh =
        CreateObject(engine, "part").AddComponent<MeshRenderer>(MeshKind::Sphere, Material("Own", Red));
    bool completed = false;
    // Linear easing makes the midpoint predictable: 0.25 of 0.5 seconds gives (0.5, 0, 0.5, 1).
    // One frame is about 0.033 of the way, which the tolerance of 0.05 covers.
    ColourTo(engine, *mesh.GetMaterial(), Blue, 0.5f)->SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    engine.StepSeconds(0.25f, Dt);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(mesh.GetMaterial()->GetColour(), Colour(0.5f, 0, 0.5f, 1), 0.05f)));
    // Swapping in another material keeps the tweened instance; the tween carries on from its start.
    mesh.SetMaterial(0, Material("Swapped", Red));
    // Brings the total to about 0.55 seconds, just past the tween's end.
    engine.StepSeconds(0.3f, Dt);
    EXPECT_TRUE(completed);
    EXPECT_EQ(mesh.GetMaterial()->GetColour(), Blue);
    EXPECT_EQ(mesh.GetMaterial()->Name, "Swapped");
}

TEST_F(RenderStateTest, ColourTweenOfADestroyedRendererEndsSilently) {
    auto& object = CreateObject(engine, "enemy");
    auto& sprite = object.AddComponent<SpriteRenderer>("ring");
    sprite.AddMaterial(Material("Ring", Red));
    bool completed = false;
    TweenPtr tween = ColourTo(engine, *sprite.GetMaterial(), Blue, 0.5f);
    tween->OnComplete([&] { completed = true; });
    // Five frames are about 0.08 of the 0.5 seconds, so the object is destroyed in the middle of
    // the tween.
    engine.StepFrames(5, Dt);
    Destroy(object);
    EXPECT_TRUE(tween->Active());  // the object goes at the end of the frame
    // Long enough for the tween to have finished if it were still running, so a completion call
    // would be noticed.
    engine.StepSeconds(1, Dt);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween->Active());
}

TEST_F(RenderStateTest, VisibilityNeedsTheFlagAndAnActiveEnabledRenderer) {
    auto& object = CreateObject(engine, "part");
    auto& mesh = object.AddComponent<MeshRenderer>();
    EXPECT_TRUE(mesh.IsDrawn());
    mesh.Visible = false;
    EXPECT_FALSE(mesh.IsDrawn());
    // Each condition is restored before the next is broken, so every check shows one cause hiding
    // the renderer on its own.
    mesh.Visible = true;
    object.SetActive(false);
    EXPECT_FALSE(mesh.IsDrawn());
    object.SetActive(true);
    mesh.SetEnabled(false);
    EXPECT_FALSE(mesh.IsDrawn());
}

TEST_F(RenderStateTest, CustomMeshesAreCheckedAndSharedByCopies) {
    auto& object = CreateObject(engine, "custom");
    auto& mesh = object.AddComponent<MeshRenderer>();
    MeshData triangle;
    triangle.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three positions allow indices 0 to 2, so index 3 makes the mesh invalid. It is refused as a
    // whole, and the component keeps the Box kind it started with.
    triangle.Indices = {0, 1, 3};
    LogCapture log;
    mesh.SetCustomMesh(triangle);
    EXPECT_EQ(mesh.CustomMesh(), nullptr);
    EXPECT_EQ(mesh.Kind, MeshKind::Box);
    EXPECT_EQ(log.Count("refused"), 1);

    triangle.Indices = {0, 1, 2};
    mesh.SetCustomMesh(triangle);
    ASSERT_NE(mesh.CustomMesh(), nullptr);
    EXPECT_EQ(mesh.Kind, MeshKind::Custom);
    EXPECT_EQ(mesh.CustomMesh()->Normals.size(), 3u);  // made when missing
    // Equal pointers: the copy refers to the same mesh data, unlike materials, which are
    // duplicated.
    EXPECT_EQ(Instantiate(engine, object).GetComponent<MeshRenderer>()->CustomMesh(), mesh.CustomMesh());
}

TEST_F(RenderStateTest, AnimatorRecordsEveryCallInOrder) {
    auto& animator = CreateObject(engine, "enemy").AddComponent<Animator>();
    animator.SetBool("Run", true);
    animator.SetTrigger("Damaged");
    animator.SetLayerWeight(1, 3);  // clamped
    animator.SetSpeed(2);
    animator.Play("Rescale");
    animator.SetFloat("Blend", 0.5f);
    animator.SetInteger("Stars", 2);
    animator.ResetTrigger("Damaged");
    // Values are recorded as applied: true becomes 1, and the layer weight of 3 appears as 1.
    const std::vector<AnimatorCallRecord> expected = {
        {AnimatorCall::SetBool, "Run", 1, 0},      {AnimatorCall::SetTrigger, "Damaged", 1, 0},
        {AnimatorCall::SetLayerWeight, "", 1, 1},  {AnimatorCall::SetSpeed, "", 2, 0},
        {AnimatorCall::Play, "Rescale", 0, 0},     {AnimatorCall::SetFloat, "Blend", 0.5f, 0},
        {AnimatorCall::SetInteger, "Stars", 2, 0}, {AnimatorCall::ResetTrigger, "Damaged", 0, 0},
    };
    EXPECT_EQ(animator.Calls(), expected);
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.IsTriggerSet("Damaged"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
    EXPECT_EQ(animator.CurrentState(), "Rescale");
    EXPECT_EQ(animator.GetInteger("Stars"), 2);
    // ResetTrigger clears the flag but adds a record of its own, so the earlier SetTrigger can
    // still be counted.
    EXPECT_EQ(animator.CountCalls(AnimatorCall::SetTrigger, "Damaged"), 1);
}

TEST_F(RenderStateTest, AnimatorDefaultsAndTemplateCopies) {
    auto& object = CreateObject(engine, "hand");
    auto& animator = object.AddComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("Click"));
    // Layer 0 starts at full weight and layer 1 at none; names and layers that were not set read
    // as false or empty.
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(animator.Speed(), 1);
    EXPECT_EQ(animator.CurrentState(2), "");

    animator.SetBool("Idle", true);
    animator.SetLayerWeight(1, 0.5f);
    animator.SetTrigger("Die");
    auto* copy = Instantiate(engine, object).GetComponent<Animator>();
    // A copy takes over the flags, triggers and weights but starts with an empty call record,
    // while the original keeps its three calls.
    EXPECT_TRUE(copy->Calls().empty());
    EXPECT_TRUE(copy->GetBool("Idle"));
    EXPECT_TRUE(copy->IsTriggerSet("Die"));
    EXPECT_FLOAT_EQ(copy->GetLayerWeight(1), 0.5f);
    EXPECT_EQ(animator.Calls().size(), 3u);
}

TEST_F(RenderStateTest, ConstraintBlendsFromRestTowardsTheWeightedSources) {
    auto& arm = CreateObject(engine, "arm");
    arm.SetPosition({0, 0, 0});
    auto& a = CreateObject(engine, "a");
    a.SetPosition({4, 0, 0});
    auto& b = CreateObject(engine, "b");
    b.SetPosition({0, 4, 0});
    auto& rig = CreateObject(engine, "rig").AddComponent<MultiPositionConstraint>();
    rig.ConstrainedObject = arm;
    rig.Sources = {{a, 3}, {b, 1}};
    rig.SetWeight(0.5f);
    rig.Apply();
    // The weighted mean is (4 * 3 / 4, 4 * 1 / 4, 0) = (3, 1, 0), and a weight of 0.5 goes half of
    // the way there from rest at the origin.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(arm.Position(), glm::vec3(1.5f, 0.5f, 0), 1e-5f)));
    // Starting from the current position would drift on to (2.25, 0.75, 0).
    rig.Apply();  // from the rest position again, not from where the last apply left it
    EXPECT_TRUE(glm::all(glm::epsilonEqual(arm.Position(), glm::vec3(1.5f, 0.5f, 0), 1e-5f)));

    rig.SetWeight(7);
    EXPECT_FLOAT_EQ(rig.Weight(), 1);
    Destroy(a);
    rig.ApplyEachFrame = true;
    engine.StepFrames(2, Dt);  // gone at the end of the first frame
    // With one source left its weight of 1 counts as the full share, so the arm goes all the way
    // to b and not a quarter of it.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(arm.Position(), glm::vec3(0, 4, 0), 1e-5f)));
    Destroy(b);
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(arm.Position(), glm::vec3(0), 1e-5f)));  // no source: rest
}

}  // namespace
}  // namespace boltsquad
