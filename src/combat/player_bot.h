#pragma once
// A fighter of the player's squad: one gun, a weapon kind, a rank and a merge level shown as a
// row of stars. It stands on a grid cell through its placeable, merges with an equal fighter
// into a stronger one, and in battle runs on the spot while its gun fires. Plain fighters take
// no damage; the leader (PlayerGeneralBot) carries the squad's health.
//
// Roles of the rest of the squad (see combat/combat_roles.h): merges and sacrifices ask the
// registered ISquadRoster to destroy fighters, and the leader announces itself to the registered
// ISquadLeaderListener. Every merge is announced as "fightersMerged".
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/bot_base.h"
#include "combat/damageable.h"
#include "combat/gun_base.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/render/rig_constraint.h"
#include "progress/main_model.h"

namespace boltsquad {

// The fighter's handle on the merge grid (squad/placeable_object.h). Combat sits below the squad
// and knows it only as a component; code that includes the squad's header gets it typed.
class PlaceableObject;

class PlayerBot : public ComponentOf<PlayerBot, BotBase>, public IDamageable {
public:
    PlayerBot() = default;
    PlayerBot(const PlayerBot&) = default;

    const boltsquad::Team& Team() const override { return _team; }

    // ---- Read-only properties
    int Level() const { return BotModel ? BotModel->Level : 0; }
    template <class P = PlaceableObject>
    P* Placeable() const {
        static_assert(std::is_same_v<P, PlaceableObject>, "a fighter's placeable is a PlaceableObject");
        return static_cast<P*>(_placeable.Get());
    }
    boltsquad::DamageableType DamageableType() const override { return _damageableType; }
    boltsquad::BotRang BotRang() const { return _botRang; }
    // The squad's leader: the one fighter of rank master.
    bool IsLeader() const { return _botRang == boltsquad::BotRang::master; }
    // From battle start ("stage2") on: the fighter runs with the squad instead of standing on its cell.
    bool InBattle() const { return _inBattle; }
    boltsquad::WeaponID WeaponID() const { return _weaponID; }
    GunBase* Gun() const { return _gun.Get(); }
    // The highest level a merge can reach: the number of stars.
    int MaxLevel() const { return static_cast<int>(_stars.size()); }

    // The fighter's progress record: the very object stored in the progress record's BotModels
    // once the roster has added it, so edits through the fighter reach the save.
    std::shared_ptr<boltsquad::BotModel> BotModel;

    // ---- Operations
    void Inactive() override;
    void Die() override;
    // A plain fighter takes no damage; the leader overrides this.
    void ApplyDamage(float damage) override;
    // Forwards to the one-argument form; the point is not used.
    void ApplyDamage(float damage, glm::vec3 hitPoint) override;
    // Merges `bot` into this fighter when CanMerge allows it, and otherwise changes nothing. The
    // leader always survives: merging the leader into a plain fighter merges the other way round.
    virtual void MergeBots(PlayerBot& bot);
    // Shows one level gained (gun upgrade, body × 1.1, canvas 0.35 higher, one more star); each
    // call compounds. The argument is not used.
    virtual void UpgradeBot(int toLevel = 2);
    // A purchase's entrance: the body pops (a scale punch) in a small burst.
    void PopIn();
    virtual void Activate();
    // The leader's health bar gains or loses one segment; nothing on a plain fighter.
    virtual void AddHealthBarElement() {}
    virtual void RemoveHealthBarElement() {}
    // The object of the leader's health bar (its segments' container); null on a plain fighter.
    virtual SceneObject* HealthBarObject() const { return nullptr; }
    // Battle start: run animation, placing colliders off, gun to its combat point, rig weighted.
    virtual void OnStage2();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The leader of the squad in the engine's scene, set by the leader on its creation; null when
    // there is none.
    static PlayerBot* GeneralBot(Engine& engine);

    // Seconds between a fighter's death and the removal of its object (and, for the leader, "lose").
    static constexpr float DeathDelay = 0.5f;
    static constexpr float LevelScale = 1.1f;
    // The largest body, as a share of the template's: the size at which it fills its cell.
    static constexpr float MaxBodyScale = 1.331f;
    // How far a merge's pop swells the grown body, as a share of its size.
    static constexpr float MergePop = 0.5f;
    static constexpr float CanvasRisePerLevel = 0.35f;

    // ---- Authoring (templates and tests)
    void SetRank(boltsquad::BotRang rang) { _botRang = rang; }
    void SetWeapon(boltsquad::WeaponID weapon) { _weaponID = weapon; }
    void SetDamageableType(boltsquad::DamageableType type) { _damageableType = type; }
    void SetGun(GunBase* gun) { _gun = gun; }
    void SetGunTransform(SceneObject* gunObject) { _gunTransform = gunObject; }
    void SetMergeEffect(ParticleEffect* effect) { _onMergeVFX = effect; }
    void AddRigConstraint(MultiPositionConstraint& constraint) { _rigConstraints.emplace_back(&constraint); }
    void SetGunPoints(SceneObject* nonCombat, SceneObject* combat) {
        _nonCombatGunPoint = nonCombat;
        _combatGunPoint = combat;
    }
    void AddStar(SceneObject& star) { _stars.emplace_back(&star); }
    // The object of the fighter's overhead canvas (the stars sit on it).
    void SetBotCanvas(SceneObject* canvas) { _botCanvas = canvas; }
    template <class P>
    void SetPlaceable(P* placeable) {
        static_assert(std::is_same_v<P, PlaceableObject>, "a fighter's placeable is a PlaceableObject");
        _placeable = placeable;
    }
    void SetCapsuleCollider(Collider* capsule) { _capsuleCollider = capsule; }
    void AddPlacingCollider(Collider& collider) { _colliders.emplace_back(&collider); }
    // The level that copies of this template start with (0 by default).
    void SetTemplateLevel(int level);

    SceneObject* GunTransform() const { return _gunTransform.Get(); }
    SceneObject* CombatGunPoint() const { return _combatGunPoint.Get(); }
    SceneObject* BotCanvas() const { return _botCanvas.Get(); }
    const std::vector<Handle<SceneObject>>& Stars() const { return _stars; }
    Collider* CapsuleCollider() const { return _capsuleCollider.Get(); }
    const std::vector<Handle<Collider>>& PlacingColliders() const { return _colliders; }
    const std::vector<Handle<MultiPositionConstraint>>& RigConstraints() const { return _rigConstraints; }

protected:
    void Move() override;
    // Step 1 of creation shared with the leader: a fresh record carrying the template's level.
    void MakeRecord();
    void ShowStars();

    float _moveSpeed = 1;
    bool _move = false;
    Handle<GunBase> _gun;
    Handle<SceneObject> _gunTransform;
    Handle<ParticleEffect> _onMergeVFX;
    std::vector<Handle<MultiPositionConstraint>> _rigConstraints;
    Handle<SceneObject> _nonCombatGunPoint;
    Handle<SceneObject> _combatGunPoint;
    std::vector<Handle<SceneObject>> _stars;
    Handle<SceneObject> _botCanvas;
    Handle<Component> _placeable;  // a PlaceableObject
    boltsquad::DamageableType _damageableType = boltsquad::DamageableType::Bot;
    boltsquad::BotRang _botRang = boltsquad::BotRang::slave;
    boltsquad::WeaponID _weaponID = boltsquad::WeaponID::machinegun;
    Handle<Collider> _capsuleCollider;
    std::vector<Handle<Collider>> _colliders;
    bool _inBattle = false;
};

// The merge rule, the one answer to "do these two merge?": two fighters of one weapon kind and one
// level merge, unless the one that would survive (the leader, when one of them leads) is at its
// top level already (it shows every star). The grid's drag preview, the placement controller's
// release and MergeBots all ask it, so the preview never shows a merge that the release refuses.
bool CanMerge(const PlayerBot& standing, const PlayerBot& dragged);

// What a game keeps of its squad beside the fighters (a system of its engine): the leader.
class SquadMemory : public EngineSystem {
public:
    Handle<PlayerBot> Leader;
};

}  // namespace boltsquad
