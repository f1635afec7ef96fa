#pragma once
// A procedural animation, in place of clips: it reads an animator's state (the flags "Run" and
// "Idle", the triggers "Damaged" and "Die", the weight of layer 1, the speed) and the motion of
// its own object, and works out the pose of a visual child: a running stride with a bob, a lean
// and a sway; a calm breath while idle; a crouched stance by layer 1's weight; a flinch on each
// "Damaged"; a topple on "Die"; hops and a lean into the direction of travel while the object
// moves without running.
//
// The pose is render state, like the animator it reads: the window draws the target and the
// meshes under it posed, and nothing in the scene moves. Colliders, muzzles, bullets and every
// other part of the game's logic see the target's own placement.
//
// The pose is a placement in the target's local space, applied before the target's own: its
// pivot is the target's origin (a bot's feet), and its offsets scale with the target.
// Triggers are read from the animator's record of calls, never reset, so other readers of the
// animator see what they would see without a pose.
#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"

namespace boltsquad {

class ProceduralPose : public ComponentOf<ProceduralPose> {
public:
    ProceduralPose() = default;

    // ---- What is read and what is posed; both default to this component's object.
    void SetAnimator(Animator* animator) { _animator = animator; }
    void SetTarget(SceneObject* target) { _target = target; }
    Animator* Source() const;
    SceneObject* Target() const;

    // ---- Settings (lengths in the target's units, angles in degrees, rates per second)
    float StrideRate = 2.6f;  // running strides at animator speed 1
    float RunBob = 0.08f;
    float RunLean = 11;
    float RunSway = 5;
    float BreathRate = 0.45f;
    float Breath = 0.025f;  // relative rise of the scale while idle
    float StanceDrop = 0.06f;
    float StanceLean = 7;
    float HopLength = 1.1f;  // distance travelled per hop
    float HopHeight = 0.35f;
    float MotionLean = 5;  // per unit per second of motion
    float MaxLean = 18;
    float FlinchAngle = 22;
    float FlinchTime = 0.35f;
    float FallAngle = 85;
    float FallTime = 0.5f;

    // ---- The pose now
    glm::vec3 Offset() const { return _offset; }
    // Euler angles: x forward lean (positive tips the top along the target's +z), z roll.
    glm::vec3 Angles() const { return _angles; }
    glm::quat Rotation() const;
    glm::vec3 Scale() const { return _scale; }
    // Translation × rotation × scale, in the target's local space.
    glm::mat4 Matrix() const;
    // Posing does something this frame (false: drawn as placed).
    bool IsPosing() const;
    bool Flinching() const { return _flinch >= 0; }
    bool Falling() const { return _fall >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void ReadTriggers(const Animator& animator);

    Handle<Animator> _animator;
    Handle<SceneObject> _target;

    // Weights eased towards what the animator says, so that changes blend in.
    float _run = 0;
    float _idle = 0;
    float _stance = 0;
    float _moving = 0;
    // Cycles, in strides and hops; the breath in seconds.
    float _stride = 0;
    float _hop = 0;
    float _breath = 0;
    // Seconds since the last "Damaged" and since "Die"; negative when none is playing.
    float _flinch = -1;
    float _fall = -1;
    std::size_t _seenCalls = 0;
    bool _started = false;
    glm::vec3 _lastPosition{0};
    glm::vec3 _velocity{0};

    glm::vec3 _offset{0};
    glm::vec3 _angles{0};
    glm::vec3 _scale{1};
};

// The enabled poses of one engine, for the window to find without walking the scene.
class PoseSystem : public EngineSystem {
public:
    void Add(ProceduralPose& pose);
    void Remove(ProceduralPose& pose);
    const std::vector<Handle<ProceduralPose>>& Poses() const { return _poses; }

private:
    std::vector<Handle<ProceduralPose>> _poses;
};

}  // namespace boltsquad
