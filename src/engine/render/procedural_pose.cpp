#include "engine/render/procedural_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace boltsquad {
namespace {

constexpr float Pi = 3.14159265f;

// Moves `value` towards `target` at `rate` per second, exponentially, with no overshoot.
float Approach(float value, float target, float rate, float dt) {
    return target + (value - target) * std::exp(-rate * dt);
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

Animator* ProceduralPose::Source() const {
    return _animator ? _animator.Get() : Object().GetComponent<Animator>();
}

SceneObject* ProceduralPose::Target() const { return _target ? _target.Get() : &Object(); }

glm::quat ProceduralPose::Rotation() const {
    return glm::angleAxis(glm::radians(_angles.y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(_angles.x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(_angles.z), glm::vec3(0, 0, 1));
}

glm::mat4 ProceduralPose::Matrix() const {
    return glm::translate(glm::mat4(1), _offset) * glm::mat4_cast(Rotation()) *
           glm::scale(glm::mat4(1), _scale);
}

bool ProceduralPose::IsPosing() const {
    return _offset != glm::vec3(0) || _angles != glm::vec3(0) || _scale != glm::vec3(1);
}

void PoseSystem::Add(ProceduralPose& pose) {
    std::erase_if(_poses, [](const Handle<ProceduralPose>& h) { return !h; });
    _poses.emplace_back(&pose);
}

void PoseSystem::Remove(ProceduralPose& pose) {
    std::erase_if(_poses, [&](const Handle<ProceduralPose>& h) { return !h || h.Get() == &pose; });
}

void ProceduralPose::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* system = engine->FindSystem<PoseSystem>()) system->Remove(*this);
}

void ProceduralPose::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<PoseSystem>().Add(*this);
    // What the animator recorded before is history: only triggers from now on play.
    const Animator* animator = Source();
    _seenCalls = animator ? animator->Calls().size() : 0;
    _started = false;
    _flinch = _fall = -1;
}

void ProceduralPose::ReadTriggers(const Animator& animator) {
    const auto& calls = animator.Calls();
    if (calls.size() < _seenCalls) _seenCalls = 0;  // the record was cleared
    for (std::size_t n = _seenCalls; n < calls.size(); ++n) {
        if (calls[n].Call != AnimatorCall::SetTrigger) continue;
        if (calls[n].Name == "Damaged" && _fall < 0) _flinch = 0;
        else if (calls[n].Name == "Die" && _fall < 0) _fall = 0;
    }
    _seenCalls = calls.size();
}

void ProceduralPose::OnFrame() {
    const float dt = Time::DeltaTime(EngineOf(*this));
    const Animator* animator = Source();
    const float speed = animator ? std::max(animator->Speed(), 0.0f) : 1;
    if (animator) ReadTriggers(*animator);

    // Motion of the object, in its own axes, smoothed over a few frames.
    const glm::vec3 position = Object().Position();
    if (!_started) {
        _started = true;
        _lastPosition = position;
        // Neighbours start their cycles apart, the same way every run.
        _stride = _hop = std::fmod(std::abs(position.x * 0.731f + position.z * 0.377f), 1.0f);
        _breath = _stride / BreathRate;
    }
    glm::vec3 velocity(0);
    if (dt > 0) {
        velocity = (position - _lastPosition) / dt;
        const float top = 30;  // a jump of the object (a teleport) is not motion
        if (glm::length(velocity) > top) velocity = glm::vec3(0);
        _velocity = glm::mix(velocity, _velocity, std::exp(-12 * dt));
    }
    _lastPosition = position;
    const glm::vec3 local = glm::inverse(Object().Rotation()) * _velocity;
    const float travel = glm::length(glm::vec2(local.x, local.z));

    const bool dead = _fall >= 0;
    const bool running = animator && animator->GetBool("Run") && !dead;
    _run = Approach(_run, running ? 1.0f : 0.0f, 8, dt);
    _idle = Approach(_idle, animator && animator->GetBool("Idle") && !dead ? 1.0f : 0.0f, 4, dt);
    _stance = Approach(_stance, animator && !dead ? animator->GetLayerWeight(1) : 0.0f, 6, dt);
    _moving = Approach(_moving, !running && !dead ? Clamp01(travel / 0.6f) : 0.0f, 8, dt);

    glm::vec3 offset(0), angles(0), scale(1);

    // Running on the spot: one bounce per stride, the sway changing side each stride.
    _stride += dt * StrideRate * speed;
    const float strideWave = std::sin(Pi * _stride);
    offset.y += _run * RunBob * std::abs(strideWave);
    angles.x += _run * (RunLean + 2 * std::sin(2 * Pi * _stride));
    angles.z += _run * RunSway * strideWave;

    // Breathing.
    _breath += dt * speed;
    scale.y += _idle * Breath * std::sin(2 * Pi * BreathRate * _breath);

    // The stance: lower and leaning in.
    offset.y -= _stance * StanceDrop;
    angles.x += _stance * StanceLean;

    // Hops while travelling, stretched in the air and squashed near the ground.
    if (HopLength > 0) _hop += dt * travel * speed / HopLength;
    const float hopWave = std::abs(std::sin(Pi * _hop));
    offset.y += _moving * HopHeight * hopWave;
    const float stretch = _moving * 0.12f * (hopWave * 2 - 1);
    scale.y += stretch;
    scale.x -= stretch * 0.5f;
    scale.z -= stretch * 0.5f;

    // Leaning into the motion: forward when rushing, back when retreating, to the side steered to.
    if (!dead) {
        angles.x += std::clamp(local.z * MotionLean, -MaxLean, MaxLean);
        angles.z += std::clamp(-local.x * MotionLean, -MaxLean, MaxLean);
    }

    // A flinch: thrown back, then recovering.
    if (_flinch >= 0) {
        const float u = FlinchTime > 0 ? _flinch / FlinchTime : 1;
        if (u >= 1) {
            _flinch = -1;
        } else {
            const float jolt = std::sin(Pi * u) * (1 - u) / 0.39f;  // peaks near 1
            angles.x -= FlinchAngle * jolt;
            offset.z -= 0.1f * jolt;
            scale.y -= 0.08f * jolt;
            _flinch += dt;
        }
    }

    // Toppling over backwards, the way a hit from the front throws it, and lying there.
    if (_fall >= 0) {
        const float u = FallTime > 0 ? Clamp01(_fall / FallTime) : 1;
        const float fallen = u * u;
        angles.x -= FallAngle * fallen;
        offset.y -= 0.05f * fallen;
        _fall += dt;
    }

    _offset = offset;
    _angles = angles;
    _scale = scale;
}

}  // namespace boltsquad
