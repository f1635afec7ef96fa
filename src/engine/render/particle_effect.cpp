#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

namespace {
constexpr float Gravity = 9.81f;
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// Each engine numbers the effects it plays without a seed of their own, so that a game's
// particles look the same whatever other games the process plays.
class ParticleSeeds : public EngineSystem {
public:
    std::uint32_t Next() { return ++_played * 2654435761u; }

private:
    std::uint32_t _played = 0;
};

std::uint32_t NextAutoSeed(const ParticleEffect& effect) {
    Engine* engine = effect.IsAttached() ? effect.Object().Store().Owner() : nullptr;
    return engine ? engine->System<ParticleSeeds>().Next() : 2654435761u;
}
}  // namespace

template <class F>
void ParticleEffect::ForEachEffect(bool withChildren, F&& f) {
    f(*this);
    // A detached effect has no object to search, so only the effect itself is visited.
    if (!withChildren || !IsAttached()) return;
    for (auto* child : Object().GetComponentsInChildren<ParticleEffect>())
        if (child != this) f(*child);
}

void ParticleEffect::Play(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleEffect& e) {
        if (e._playing) return;
        e._playing = true;
        e._time = 0;
        e._emitDebt = 0;
        e._random.seed(e.RandomSeed != 0 ? e.RandomSeed : NextAutoSeed(e));
    });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    ForEachEffect(withChildren, [clear](ParticleEffect& e) {
        e._playing = false;
        if (clear) e._particles.clear();
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleEffect& e) { e._particles.clear(); });
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    if (_playing || !_particles.empty()) return true;
    if (!withChildren || !IsAttached()) return false;
    for (auto* child : Object().GetComponentsInChildren<ParticleEffect>())
        if (child != this && (child->_playing || !child->_particles.empty())) return true;
    return false;
}

void ParticleEffect::Emit(int count) {
    if (!IsAttached()) return;
    // Particles are only pictures: an engine whose frames nobody sees makes none.
    if (Engine* engine = Object().Store().Owner(); engine && !engine->Presented()) return;
    for (int i = 0; i < count && ParticleCount() < MaxParticles; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
    if (!IsAttached() || ParticleCount() >= MaxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Directions spread evenly over the cone's cap: cos of the angle uniform in [cos(max), 1].
    float cosMax = std::cos(std::clamp(ShapeAngle, 0.0f, 180.0f) * DegreesToRadians);
    float cosA = 1 - unit(_random) * (1 - cosMax);
    // Rounding can push the difference slightly below zero, which would make the square root NaN.
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float azimuth = unit(_random) * 2 * 3.14159265358979f;
    glm::vec3 localDirection(sinA * std::cos(azimuth), cosA, sinA * std::sin(azimuth));
    // The square root spreads points evenly by area: a draw of 0.25 gives half the radius, which
    // encloses a quarter of the disc.
    float radius = ShapeRadius * std::sqrt(unit(_random));
    float around = unit(_random) * 2 * 3.14159265358979f;
    glm::vec3 localOffset(radius * std::cos(around), 0, radius * std::sin(around));

    glm::quat rotation = Object().Rotation();
    Particle p;
    p.Position = Object().Position() + rotation * localOffset;
    p.Velocity = rotation * localDirection * StartSpeed;
    p.Size = StartSize;
    p.StartColour = StartColour;
    p.Lifetime = StartLifetime;
    _particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt < 0) dt = 0;
    glm::vec3 gravity(0, -Gravity * GravityModifier, 0);
    for (auto& p : _particles) {
        p.Age += dt;
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

    if (!_playing) return;
    float duration = Duration >= 0.0001f ? Duration : 0.0001f;  // NaN too
    if (!std::isfinite(duration)) duration = std::numeric_limits<float>::max();
    float left = std::isfinite(dt) ? dt : 0;
    // A step longer than MaxCyclesPerStep cycles (a huge time scale, a tiny duration) walks the
    // last of them only: every one would fill the effect anyway, and the walk stays bounded.
    if (left > duration * MaxCyclesPerStep) left = std::fmod(left, duration) + duration * MaxCyclesPerStep;
    // Walk the cycles that this step covers, so that a long step still fires every burst it passes.
    for (int cycles = 0; _playing && left > 0 && cycles <= MaxCyclesPerStep + 1; ++cycles) {
        float from = _time;
        bool cycleEnds = left >= duration - from;
        float span = cycleEnds ? duration - from : left;
        // Bursts at or past the cycle's end fire as it ends.
        for (auto& burst : Bursts)
            if (burst.Time >= from && (burst.Time < from + span || cycleEnds)) Emit(burst.Count);
        _emitDebt += EmissionRate * span;
        // No more are due than the effect can hold; a rate that is not a number emits none.
        const float room = static_cast<float>(std::max(MaxParticles, 0));
        if (!(_emitDebt >= 0)) _emitDebt = 0;
        if (_emitDebt > room) _emitDebt = room;
        int due = static_cast<int>(_emitDebt + 1e-4f);  // absorbs rounding in the running sum
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        left -= span;
        _time = from + span;
        if (cycleEnds) {
            _time = 0;
            if (!Looping) _playing = false;
        }
    }
}

void ParticleEffect::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<DrawList>().Add(*this, _slot);
    if (PlayOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* list = engine->FindSystem<DrawList>()) list->Remove(*this, _slot);
    _playing = false;
    _particles.clear();
}

void ParticleEffect::OnFrame() { Simulate(Time::DeltaTime(EngineOf(*this))); }

}  // namespace boltsquad
