#pragma once
// Small scenes for the fighters' tests: targets that record hits, bullet and shot templates,
// guns on plain objects. Time is driven by stepping frames of Dt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/bullet1.h"
#include "combat/damageable.h"
#include "combat/team.h"
#include "core/layers.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"

namespace boltsquad::testing {

// A power of two, so that schedules of halved cool-downs land exactly on frames.
constexpr float Dt = 1.0f / 64.0f;

// A damageable that only records what reaches it.
class HitRecorder : public ComponentOf<HitRecorder>, public IDamageable {
public:
    HitRecorder() = default;
    HitRecorder(boltsquad::Team team, boltsquad::DamageableType type) : _team(team), _type(type) {}
    const boltsquad::Team& Team() const override { return _team; }
    boltsquad::DamageableType DamageableType() const override { return _type; }
    void ApplyDamage(float damage) override {
        BulletHits += 1;
        Total += damage;
    }
    void ApplyDamage(float damage, glm::vec3 point) override {
        BeamHits += 1;
        Total += damage;
        LastPoint = point;
    }
    int BulletHits = 0;
    int BeamHits = 0;
    float Total = 0;
    glm::vec3 LastPoint{0};

private:
    boltsquad::Team _team;
    boltsquad::DamageableType _type = boltsquad::DamageableType::Bot;
};

// Counts the objects made from a shot template.
class ShotMarker : public ComponentOf<ShotMarker> {
public:
    void OnCreate() override { ++Made; }
    static inline int Made = 0;
};

// A solid 1-unit box at `position`; with a team it records hits.
inline SceneObject& MakeTarget(Engine& engine, glm::vec3 position,
                               std::optional<TeamIndex> team = std::nullopt,
                               DamageableType type = DamageableType::Bot, int layer = BeamTargetLayerA) {
    SceneObject& target = CreateObject(engine, "Target");
    target.SetPosition(position);
    target.SetLayer(layer);
    target.AddComponent<BoxCollider>();
    if (team) target.AddComponent<HitRecorder>(Team(*team), type);
    return target;
}

inline int CountLive(Engine& engine, const std::string& name) {
    int n = 0;
    for (const auto& o : engine.Scene().Objects())
        if (o->Name() == name && !o->IsDestroyPending()) ++n;
    return n;
}

// A template object in the template store (never runs a step).
inline SceneObject& MakeTemplate(const std::string& name, SceneObject* parent = nullptr) {
    return Resources::TemplateStore().Create(name, parent);
}

inline SceneObject& MakeEffectTemplate(const std::string& name) {
    SceneObject& effect = MakeTemplate(name);
    effect.AddComponent<ParticleEffect>();
    return effect;
}

// A bullet template: trigger sphere, a body, a first effect ("Glow") and a "Trail" effect.
inline SceneObject& MakeBulletTemplate(TeamIndex team, float damage = 10, float speed = 10,
                                       DamageableType type = DamageableType::Bot) {
    SceneObject& bullet = MakeTemplate("Bullet");
    auto& sphere = bullet.AddComponent<SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = 0.2f;
    SceneObject& body = MakeTemplate("Body", &bullet);
    MakeTemplate("Glow", &bullet).AddComponent<ParticleEffect>();
    MakeTemplate("SmokeTrail", &bullet).AddComponent<ParticleEffect>();
    auto& b = bullet.AddComponent<Bullet1>();
    b.SetTeam(Team(team));
    b.SetDamage(damage);
    b.SetMoveSpeed(speed);
    b.SetDamageableType(type);
    b.SetRoot(&body);
    b.SetImpactParticle(&MakeEffectTemplate("Impact"));
    b.SetProjectileParticle(&MakeEffectTemplate("Projectile"));
    return bullet;
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override { ShotMarker::Made = 0; }
    void TearDown() override { Resources::ClearBuiltTemplates(); }
    Engine engine;
    LogCapture log;
};

}  // namespace boltsquad::testing
