#pragma once
// The squad's leader: the one fighter of rank master. It alone takes damage in battle. Its
// health bar has one segment per fighter of the squad; each emptied segment sacrifices the
// weakest other fighter and refills the leader, and when the last segment empties the leader
// falls and the battle is lost ("lose", half a second later).
#include <vector>

#include "combat/damage_indicator.h"
#include "combat/player_bot.h"
#include "combat/punch_scale.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui_image.h"

namespace boltsquad {

class PlayerGeneralBot : public ComponentOf<PlayerGeneralBot, PlayerBot> {
public:
    PlayerGeneralBot() = default;

    void ApplyDamage(float damage) override;
    using PlayerBot::ApplyDamage;
    // One segment more, under the segment container (whose layout orders them); leader only.
    void AddHealthBarElement() override;
    // One segment less: the first goes, while the last one is the one that drains.
    void RemoveHealthBarElement() override;
    SceneObject* HealthBarObject() const override { return _healthBarParent.Get(); }
    void OnStage2() override;
    // An upgrade grows the body, and the punch's rest scale grows with it, so a hit never
    // snaps a merged leader back to its first size.
    void UpgradeBot(int toLevel = 2) override;
    // Coins reached the squad ("firstScoreDonate").
    void OnCoinDonate();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<Handle<Image>>& HealthBars() const { return _healthBars; }
    const PunchScale& Punch() const { return _punchScale; }

    // ---- Authoring (templates and tests)
    void SetPunchScale(PunchScale punch) { _punchScale = punch; }
    void SetDamageIndicator(DamageIndicator* indicator) { _damageIndicator = indicator; }
    void SetCoinsEffect(ParticleEffect* effect) { _onCoinsDonateVFX = effect; }
    // A template object carrying the segment's Image, and the container the copies go under.
    void SetHealthBar(const SceneObject* segmentTemplate, SceneObject* container) {
        _healthBarTemplate = const_cast<SceneObject*>(segmentTemplate);
        _healthBarParent = container;
    }

private:
    PunchScale _punchScale;
    Handle<DamageIndicator> _damageIndicator;
    Handle<ParticleEffect> _onCoinsDonateVFX;
    Handle<SceneObject> _healthBarTemplate;
    Handle<SceneObject> _healthBarParent;
    std::vector<Handle<Image>> _healthBars;
};

}  // namespace boltsquad
