#pragma once
// A particle effect, simulated headless so that the game and the tests can read it; the window
// backend draws the live particles as camera-facing quads.
//
// An effect plays in cycles of `Duration` seconds of scaled time. While emitting it spawns
// `EmissionRate` particles a second and each burst's count when the cycle passes the burst's time.
// Particles start at the object's position (spread over `ShapeRadius`) moving along the object's
// up axis, within `ShapeAngle` degrees of it, at `StartSpeed`; they fall with `GravityModifier`
// times 9.81 and die after `StartLifetime` seconds. Particles live in world space: moving the
// effect's object does not drag the particles already emitted. In an engine whose frames are not
// shown (Engine::Presented) an effect still plays its cycles but makes no particles.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/render/draw_list.h"

namespace boltsquad {

struct Particle {
    glm::vec3 Position{0};
    glm::vec3 Velocity{0};
    float Size = 1;
    Colour StartColour{1};
    float Age = 0;
    float Lifetime = 1;
};

struct ParticleBurst {
    float Time = 0;  // seconds into the cycle
    int Count = 1;
};

class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    ParticleEffect() = default;

    // ---- Settings
    float Duration = 5;
    bool Looping = true;
    // Starts playing whenever the component becomes active and enabled.
    bool PlayOnAwake = true;
    float EmissionRate = 10;  // particles per second while emitting
    std::vector<ParticleBurst> Bursts;
    float StartLifetime = 5;
    float StartSpeed = 5;
    float StartSize = 1;
    Colour StartColour{1};
    float GravityModifier = 0;
    float ShapeAngle = 25;  // degrees from the up axis
    float ShapeRadius = 0;  // emission disc radius, across the up axis
    int MaxParticles = 1000;
    // The most cycles one step walks through; a longer step keeps its last ones.
    static constexpr int MaxCyclesPerStep = 64;
    // Seeds the effect's own random numbers on Play; 0 picks a fresh seed per play. The effect
    // never draws from the game's random source, so effects do not change the game's outcomes.
    std::uint32_t RandomSeed = 0;
    // What the backend draws the particles with.
    Material ParticleMaterial{"Particle"};
    // Drawn over the screen's interface rather than among the scene (a burst at the pointer that
    // answers a press on a widget).
    bool OverInterface = false;

    // ---- Control. withChildren also reaches the effects on active descendants.
    // Starts (or, when stopped or finished, restarts) a cycle. Playing an effect that is playing already does
    // nothing.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the live particles; emission goes on if playing.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Between Play and Stop (a non-looping effect stops by itself at the end of its cycle).
    bool IsPlaying() const { return _playing; }
    bool IsStopped() const { return !_playing && _particles.empty(); }
    // Playing, or particles still live.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float CycleTime() const { return _time; }

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by `dt` seconds; the frame step calls it with the scaled frame time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // Enabled effects are listed for the window (DrawList).
    DrawSlot& ListSlot() { return _slot; }

private:
    void EmitOne();
    template <class F>
    void ForEachEffect(bool withChildren, F&& f);

    bool _playing = false;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    std::vector<Particle> _particles;
    std::minstd_rand _random;
    DrawSlot _slot;
};

}  // namespace boltsquad
