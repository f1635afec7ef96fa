/*
 * Tweens the material to the damage colour and starts the way back when that completes. Both
 * directions share _colorAnimation, so a new hit can cancel either.
 */
#include "combat/damage_indicator.h"

namespace boltsquad {

void DamageIndicator::OnFirstFrame() {
    _material = _renderer ? _renderer->GetMaterial(0) : nullptr;
    // Read before this component can flash, since DoIndicateDamage does nothing until _material is
    // set.
    if (_material) _defaultColor = _material->GetColour(ColorRef);
}

void DamageIndicator::StopFlash() {
    if (_colorAnimation) _colorAnimation->Kill();
    _colorAnimation.reset();
}

void DamageIndicator::DoIndicateDamage() {
    StopFlash();
    if (!_material) return;
    Handle<DamageIndicator> self = this;
    _colorAnimation = ColourTo(EngineOf(*this), *_material, _damageColor, _duration, ColorRef);
    _colorAnimation->OnComplete([self] {
        if (self) self->ReturnToDefault();
    });
}

void DamageIndicator::ReturnToDefault() {
    StopFlash();
    if (!_material) return;
    _colorAnimation = ColourTo(EngineOf(*this), *_material, _defaultColor, _duration, ColorRef);
}

}  // namespace boltsquad
