#pragma once
// A filled bar above a bot showing health ÷ maximum health; it turns yellow below 0.4 and red
// at 0.23 and below, and never back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/ui/ui_image.h"

namespace boltsquad {

class HealthBar : public ComponentOf<HealthBar> {
public:
    HealthBar() = default;

    static constexpr float YellowBelow = 0.4f;
    static constexpr float RedAtOrBelow = 0.23f;

    // An amount above 1 is refused with "Not correct amount".
    void SetFillAmount(float amount);

    // ---- Authoring (templates and tests)
    void SetBar(Image* bar) { _healthBar = bar; }
    void SetColours(Colour yellow, Colour red) {
        _yellow = yellow;
        _red = red;
    }

private:
    Handle<Image> _healthBar;
    Colour _yellow{1, 0.85f, 0.1f, 1};
    Colour _red{0.9f, 0.1f, 0.1f, 1};
};

}  // namespace boltsquad
