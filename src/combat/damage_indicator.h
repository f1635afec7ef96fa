#pragma once
// Flashes a bot's material to a damage colour and back, _duration each way. A hit during a
// flash restarts it from the colour reached, so rapid hits keep the bot in the damage colour.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/core/tween.h"
#include "engine/render/renderer.h"

namespace boltsquad {

class DamageIndicator : public ComponentOf<DamageIndicator> {
public:
    DamageIndicator() = default;

    static constexpr const char* ColorRef = "_Color";

    void OnFirstFrame() override;
    void DoIndicateDamage();

    Colour DefaultColor() const { return _defaultColor; }
    Material* FlashedMaterial() const { return _material.Get(); }

    // ---- Authoring (templates and tests)
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    void SetDamageColor(Colour colour) { _damageColor = colour; }
    void SetDuration(float seconds) { _duration = seconds; }

private:
    void ReturnToDefault();
    void StopFlash();

    float _duration = 0.1f;
    Handle<Renderer> _renderer;
    Colour _damageColor{1, 0, 0, 1};
    Handle<Material> _material;
    Colour _defaultColor{1};
    TweenPtr _colorAnimation;
};

}  // namespace boltsquad
