/*
 * Drives a courier through key events and checks what its controller does to the rigid body, the
 * animator and the camera. The fixture wires all four objects together and runs one step, so each
 * test starts with the camera's offset already taken. Keys go into the input system and take
 * effect in the steps that follow, and the outcome is read from velocities, positions and the
 * animator's recorded calls. The last test covers how long the controller's own input actions
 * live.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "collect_fixture.h"
#include "engine/input/input.h"
#include "engine/input/input_action_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "modes/collect_player_controller.h"

namespace boltsquad {
namespace {

class PlayerControllerTest : public CollectTest {
protected:
    // The references must be set before the step at the end, since the offset is worked out from
    // the body and the camera in that first frame.
    void SetUp() override {
        camera = &Make("Camera");
        camera->SetPosition({0, 8, -6});
        body = &Make("Courier");
        rigidbody = &body->AddComponent<RigidBody>();
        animator = &body->AddComponent<Animator>();
        controller = &body->AddComponent<PlayerController>();
        controller->_bodyTransform = body;
        controller->_cameraTransform = camera;
        controller->_rigidbody = rigidbody;
        controller->_animator = animator;
        engine.Step(Dt);  // the first frame takes the camera's offset
    }
    void Key(const char* key, bool down) {
        InputSystem& input = engine.System<InputSystem>();
        if (down) input.KeyDown(key);
        else input.KeyUp(key);
    }
    // Counts the recorded calls, not the present state, so a controller that set the flag again in
    // each frame would show up as a count above 1.
    int IdleSet(bool value) const {
        int count = 0;
        for (const auto& call : animator->Calls())
            count +=
                call.Call == AnimatorCall::SetBool && call.Name == "Idle" && call.Value == (value ? 1 : 0);
        return count;
    }

    SceneObject* camera = nullptr;
    SceneObject* body = nullptr;
    RigidBody* rigidbody = nullptr;
    Animator* animator = nullptr;
    PlayerController* controller = nullptr;
};

// W walks along the body's forward axis with the camera behind; letting go stands the character
// once and leaves the body its velocity.
TEST_F(PlayerControllerTest, WalkingOnWAndStandingWhenItIsLetGo) {
    // The offset is body minus camera: (0, 0, 0) - (0, 8, -6) = (0, -8, 6). The camera's place is
    // therefore the body's position minus the offset.
    EXPECT_EQ(controller->_cameraOffset, glm::vec3(0, -8, 6));
    controller->_speed = 100;
    // A yaw of 90 degrees turns forward from +z to +x, so the expected velocity lies along x.
    body->SetEulerAngles({0, 90, 0});
    Key("W", true);
    engine.StepFrames(30, Dt);
    EXPECT_TRUE(controller->IsWalking());
    EXPECT_LT(glm::distance(rigidbody->Velocity, glm::vec3(2, 0, 0)), 1e-4f) << "forward × 100 × 0.02";
    EXPECT_EQ(animator->CountCalls(AnimatorCall::SetTrigger, "Run"), 1);
    EXPECT_EQ(IdleSet(false), 1);
    EXPECT_GT(body->Position().x, 0.8f);
    EXPECT_LT(glm::distance(camera->Position(), body->Position() - controller->_cameraOffset), 0.05f)
        << "the camera follows, a step behind at most";

    Key("W", false);
    engine.StepFrames(30, Dt);
    EXPECT_FALSE(controller->IsWalking());
    EXPECT_EQ(IdleSet(true), 1);
    EXPECT_LT(glm::distance(rigidbody->Velocity, glm::vec3(2, 0, 0)), 1e-4f) << "only drag slows it";
    const glm::vec3 cameraWhenStopped = camera->Position();
    engine.StepFrames(30, Dt);
    EXPECT_EQ(camera->Position(), cameraWhenStopped) << "the camera stops following";
    EXPECT_EQ(IdleSet(true), 1);
}

// The speed is scaled by the physics step: _speed 1 crosses 0.02 units in a second.
TEST_F(PlayerControllerTest, SpeedOneIsTwoHundredthsOfAUnitASecond) {
    Key("W", true);
    engine.Step(Dt);
    // Read after the first step with W down, so the measured second holds nothing but walking.
    const float start = body->Position().z;
    engine.StepSeconds(1, Dt);
    EXPECT_FLOAT_EQ(rigidbody->Velocity.z, 0.02f);
    EXPECT_NEAR(body->Position().z - start, 0.02f, 0.0005f);
}

// Only an upward push walks: S, A and D alone leave the character standing.
TEST_F(PlayerControllerTest, OnlyAForwardPushWalks) {
    for (const char* key : {"S", "A", "D"}) {
        Key(key, true);
        engine.StepFrames(10, Dt);
        EXPECT_FALSE(controller->IsWalking()) << key;
        EXPECT_EQ(rigidbody->Velocity, glm::vec3(0)) << key;
        Key(key, false);
        // Two steps let the release take effect before the next key goes down, so no two keys are
        // mixed.
        engine.StepFrames(2, Dt);
    }
    EXPECT_EQ(animator->CountCalls(AnimatorCall::SetTrigger, "Run"), 0);
    EXPECT_EQ(body->EulerAngles(), glm::vec3(0)) << "it never turns";
}

// The input lives and dies with the controller: on while it is enabled, gone with it.
TEST_F(PlayerControllerTest, TheControllerOwnsItsInput) {
    ASSERT_NE(controller->Input(), nullptr);
    InputActionSystem& actions = engine.System<InputActionSystem>();
    EXPECT_EQ(actions.EnabledActionCount(), 5);
    controller->SetEnabled(false);
    EXPECT_EQ(actions.EnabledActionCount(), 0);
    controller->SetEnabled(true);
    EXPECT_EQ(actions.EnabledActionCount(), 5);

    // The handle is taken while the action lives and turns false when the action is destroyed,
    // which a plain pointer could not show.
    const Handle<InputAction> move(controller->Input()->Main().Move());
    ASSERT_TRUE(move);
    Destroy(*body);
    // The step lets the requested destruction of the body run to its end before the handle is
    // read.
    engine.Step(Dt);
    EXPECT_FALSE(move) << "disposed with its controller";
    EXPECT_EQ(actions.EnabledActionCount(), 0);
}

}  // namespace
}  // namespace boltsquad
