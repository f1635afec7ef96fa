#include "combat/player_bot.h"

#include "combat/battle_outcome.h"
#include "combat/combat_roles.h"
#include "core/component_extensions.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "progress/events_name.h"
#include "progress/squad_record.h"

namespace boltsquad {

PlayerBot* PlayerBot::GeneralBot(Engine& engine) { return engine.System<SquadMemory>().Leader.Get(); }

void PlayerBot::SetTemplateLevel(int level) {
    BotModel = std::make_shared<boltsquad::BotModel>(1, _botRang, _weaponID, PlaceID{0, 0, 0}, level);
}

void PlayerBot::MakeRecord() {
    // Copying a fighter copies only the shared pointer, so the template's level is read first and
    // a separate record made. Without that, a level change in one copy would show in the others.
    const int templateLevel = BotModel ? BotModel->Level : 0;
    BotModel = std::make_shared<boltsquad::BotModel>(1, _botRang, _weaponID, PlaceID{0, 0, 0}, templateLevel);
}

void PlayerBot::OnCreate() { MakeRecord(); }

void PlayerBot::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &PlayerBot::OnStage2));
}

void PlayerBot::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &PlayerBot::OnStage2));
}

void PlayerBot::Move() {
    if (!_animator) return;
    _animator->SetBool("Run", true);
    _animator->SetBool("Idle", false);
}

void PlayerBot::Activate() { _canMove = true; }

void PlayerBot::Inactive() { _canMove = false; }

void PlayerBot::ApplyDamage(float /*damage*/) {}

void PlayerBot::ApplyDamage(float damage, glm::vec3 /*hitPoint*/) { ApplyDamage(damage); }

void PlayerBot::ShowStars() {
    // Stars are only switched on here: level 0 lights none, level 2 lights stars 0 and 1.
    for (std::size_t i = 0; i < _stars.size(); ++i)
        if (_stars[i] && static_cast<int>(i) < Level()) _stars[i]->SetActive(true);
}

void PlayerBot::UpgradeBot(int /*toLevel*/) {
    if (_gun) _gun->Upgrade();
    if (_body) {
        // A purchase's pop still under way ends first, so the growth is not undone by it.
        KillTweens(*_body, true);
        // Each level grows the body until it fills its cell; beyond that a bigger body would
        // cover its neighbours and the fighters behind it, so the stars and the merge's pop
        // tell the higher levels.
        const glm::vec3 grown = _body->LocalScale() * LevelScale;
        _body->SetLocalScale(glm::min(grown, glm::vec3(MaxBodyScale)));
    }
    if (_botCanvas)
        _botCanvas->SetLocalPosition(_botCanvas->LocalPosition() + glm::vec3(0, CanvasRisePerLevel, 0));
    ShowStars();
}

void PlayerBot::PopIn() {
    if (_body) PunchScaleTween(*_body, _body->LocalScale() * 0.35f, 0.4f, 5, 0.6f);
    if (_onMergeVFX) _onMergeVFX->Play();
}

bool CanMerge(const PlayerBot& standing, const PlayerBot& dragged) {
    if (&standing == &dragged) return false;
    if (standing.WeaponID() != dragged.WeaponID() || standing.Level() != dragged.Level()) return false;
    const PlayerBot& survivor = dragged.IsLeader() ? dragged : standing;
    return survivor.Level() < survivor.MaxLevel();
}

void PlayerBot::MergeBots(PlayerBot& bot) {
    if (!CanMerge(*this, bot)) return;
    if (bot.IsLeader()) {
        bot.MergeBots(*this);
        return;
    }
    if (!BotModel) MakeRecord();
    SquadRecord squad = SquadRecord::Current(EngineOf(*this));
    squad.SetLevel(*BotModel, BotModel->Level + 1);
    UpgradeBot(2);
    // The merge pops: the grown body swells by half again and settles, so the jump in size is
    // seen, not only its end.
    if (_body) PunchScaleTween(*_body, _body->LocalScale() * MergePop, 0.45f, 4, 0.5f);
    if (_onMergeVFX) _onMergeVFX->Play();
    if (PlayerBot* leader = GeneralBot(EngineOf(*this))) leader->RemoveHealthBarElement();

    if (bot.BotModel) squad.Remove(bot.BotModel->ID);
    if (auto* roster = FindRole<ISquadRoster>(EngineOf(*this))) roster->DestroyBot(bot);
    else Destroy(bot._placeable ? bot._placeable->Object() : bot.Object());
    BroadcastEvent<EventsName::fightersMerged>(EngineOf(*this));
}

void PlayerBot::OnStage2() {
    _inBattle = true;
    Move();
    for (const auto& collider : _colliders)
        if (collider) collider->SetEnabled(false);
    if (_gunTransform && _combatGunPoint) {
        _gunTransform->SetParent(_combatGunPoint.Get(), false);
        _gunTransform->SetLocalPosition(glm::vec3(0));
        _gunTransform->SetLocalRotation(glm::identity<glm::quat>());
    }
    // Comes after the loop, so the leader's capsule ends up enabled even if it is also listed as a
    // placing collider.
    if (IsLeader() && _capsuleCollider) _capsuleCollider->SetEnabled(true);
    for (const auto& constraint : _rigConstraints)
        if (constraint) constraint->SetWeight(1);
}

void PlayerBot::Die() {
    if (_died) return;
    _died = true;
    Inactive();
    if (_onDieParticle) _onDieParticle->Play();
    if (_body) _body->SetActive(false);
    if (_gun) _gun->InActive();
    // The leader's fall decides the battle now, though "lose" is heard only half a second later.
    const bool lost = IsLeader() && BattleOutcome::Claim(EngineOf(*this), BattlePhase::Lost);
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this, lost] {
            if (lost) {
                if (auto* roster = FindRole<ISquadRoster>(EngineOf(*this)))
                    if (SceneObject* squad = roster->SquadObject()) squad->SetActive(false);
                BattleOutcome::Announce(EngineOf(*this), BattlePhase::Lost);
            }
            Destroy(Object());
        },
        DeathDelay, "PlayerBot"));
}

}  // namespace boltsquad
