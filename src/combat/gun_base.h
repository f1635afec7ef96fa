#pragma once
// The base of every gun. A gun fires only while its firing flag is on; the flag goes on one
// second after the battle starts ("stage2") or after the owning bot asks for it, and off when
// the bot says so. Upgrades make a gun stronger; each kind has its own rule.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

// The kick of a bullet gun: the point the bot's arm rig follows moves to the recoil pose and
// back, 0.1 s each way. The rest pose is taken at the first shot and kept, so that shots faster
// than a kick (upgraded guns) do not creep the rig towards the recoil pose.
struct GunRecoil {
    Handle<SceneObject> RigTarget;    // may be empty: no recoil
    Handle<SceneObject> RecoilPoint;  // its local position is the recoil pose
    static constexpr float KickDuration = 0.1f;

    void Kick();

private:
    std::optional<glm::vec3> _rest;
};

class GunBase : public ComponentKind<GunBase> {
public:
    // Listens for the battle start while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // One shot, or one frame of beam work; called by the gun's own schedule.
    virtual void Fire() = 0;
    virtual void Upgrade() = 0;
    // Switches firing on one second from now. A later InActive does not cancel it.
    virtual void Activate();
    // Switches firing off at once.
    virtual void InActive();
    // Switches firing off for good: the battle is over for this gun. A pending activation is
    // dropped and later ones (a flinch's recovery, a late battle start) change nothing.
    virtual void Silence();

    bool CanFire() const { return _canFire; }
    bool Silenced() const { return _silenced; }
    float CoolDownTime() const { return _coolDownTime; }
    float StartFireDelay() const { return _startFireDelay; }

    // ---- Authoring (templates and tests)
    void SetCoolDownTime(float seconds) { _coolDownTime = seconds; }
    void SetStartFireDelay(float seconds) { _startFireDelay = seconds; }
    // A template (or any object) that each shot copies.
    void SetBulletTemplate(const SceneObject* bullet) { _bulletTemplate = const_cast<SceneObject*>(bullet); }
    void SetBulletStartPoint(SceneObject* muzzle) { _bulletStartPoint = muzzle; }
    SceneObject* BulletStartPoint() const { return _bulletStartPoint.Get(); }
    // Every bullet of this gun carries this damage instead of its template's (enemy groups tune
    // their guns in data this way); none keeps the template's.
    void SetBulletDamage(std::optional<float> damage) { _bulletDamage = damage; }
    std::optional<float> BulletDamage() const { return _bulletDamage; }

    // How long after Activate the firing flag goes on.
    static constexpr float ActivationDelay = 1.0f;

protected:
    GunBase() = default;
    GunBase(const GunBase&) = default;

    // Spawns one bullet at the muzzle with the gun's world rotation; false without a template.
    bool SpawnBullet();

    float _coolDownTime = 1;
    float _startFireDelay = 0;
    Handle<SceneObject> _bulletTemplate;
    Handle<SceneObject> _bulletStartPoint;
    bool _canFire = false;
    bool _silenced = false;
    std::optional<float> _bulletDamage;

private:
    bool _reportedMissingBullet = false;
};

}  // namespace boltsquad
