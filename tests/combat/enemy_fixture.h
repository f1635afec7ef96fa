#pragma once
// Enemy bots built by hand for the combat tests: a holder with the bot, its points, a gun,
// a hit volume, an animator and an overhead bar; group templates made of them; and stand-ins
// for the stage label and the leader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_roles.h"
#include "combat/enemy_bot1.h"
#include "combat/enemy_bots_group.h"
#include "combat/enemy_bots_manager.h"
#include "combat/gun1.h"
#include "combat/health_bar.h"
#include "combat_fixture.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/ui/ui_image.h"

namespace boltsquad::testing {

// Records what the wave manager shows on the stage label.
class StageLabelStandIn : public ComponentOf<StageLabelStandIn>, public IStageLabel {
public:
    void OnCreate() override { RegisterRole<IStageLabel>(*this); }
    void SetStage(int stage) override { Shown.push_back(std::to_string(stage)); }
    void HideStage() override { Shown.push_back("hidden"); }
    std::vector<std::string> Shown;
};

struct EnemyParts {
    SceneObject* Holder = nullptr;
    SceneObject* Object = nullptr;
    Gun1* Gun = nullptr;
    Animator* Anim = nullptr;
    Collider* Hit = nullptr;
};

// A bot of kind E under a holder under `parent`: move points at (±2, 0, 10), the attack point
// at (0, 0, 5), the retreat point at (0, 0, 15), a hop of `hop` seconds. Built in the template
// store when `parent` is a template, in the scene otherwise.
template <class E = EnemyBot1>
EnemyParts BuildEnemy(SceneObject& parent, float hop = 1, const std::string& name = "Enemy") {
    EnemyParts parts;
    parts.Holder = &CreateObject(name + "Holder", &parent);
    SceneObject& self = CreateObject(name, parts.Holder);
    parts.Object = &self;
    self.SetPosition({0, 0, 10});
    self.SetLayer(8);
    auto& bot = self.AddComponent<E>();
    bot.SetTeam(Team(TeamIndex::EnemyTeam));
    bot.SetHopDuration(hop);
    SceneObject& root = CreateObject("Root", &self);
    root.SetActive(false);
    bot.SetRoot(&root);
    SceneObject& canvas = CreateObject("Bar", &root);
    SceneObject& frame = CreateObject("Frame", &canvas);
    auto& fill = CreateObject("Fill", &frame).template AddComponent<Image>();
    bot.SetHealthBar(&fill, &canvas.AddComponent<HealthBar>());
    auto& hit = self.AddComponent<BoxCollider>();
    hit.SetEnabled(false);
    bot.AddCollider(&hit);
    parts.Hit = &hit;
    parts.Anim = &self.AddComponent<Animator>();
    bot.SetAnimator(parts.Anim);
    SceneObject& gunObject = CreateObject("Gun", &root);
    parts.Gun = &gunObject.AddComponent<Gun1>();
    parts.Gun->SetCoolDownTime(0.5f);
    bot.AddGun(*parts.Gun);
    SceneObject& effect = CreateObject("HitVFX", &self);
    bot.SetHitEffect(&effect.AddComponent<ParticleEffect>());
    for (float x : {-2.0f, 2.0f}) {
        SceneObject& point = CreateObject("MovePoint", parts.Holder);
        point.SetPosition({x, 0, 10});
        bot.AddMovePoint(point);
    }
    SceneObject& attack = CreateObject("AttackPoint", parts.Holder);
    attack.SetPosition({0, 0, 5});
    bot.SetAttackPoint(&attack);
    SceneObject& retreat = CreateObject("RetreatPoint", parts.Holder);
    retreat.SetPosition({0, 0, 15});
    bot.SetRetreatPoint(&retreat);
    return parts;
}

// Registers a group template of `bots` plain enemies at the wave manager's path for the level and stage.
inline void RegisterGroup(int level, int stage, int bots) {
    Resources::RegisterTemplate(EnemyBotsManager::GroupPath(level, stage), [bots](SceneObject& root) {
        for (int n = 0; n < bots; ++n) BuildEnemy(root, 1, "Enemy" + std::to_string(n + 1));
        root.AddComponent<EnemyBotsGroup>().CollectBots();
    });
}

// The live enemies of the manager's groups that have not died, in order.
inline std::vector<EnemyBotBase*> LiveEnemies(EnemyBotsManager& waves) {
    std::vector<EnemyBotBase*> alive;
    for (const auto& group : waves.Groups())
        if (group)
            for (const auto& bot : group->EnemyBots())
                if (bot && !bot->Died()) alive.push_back(bot.Get());
    return alive;
}

}  // namespace boltsquad::testing
