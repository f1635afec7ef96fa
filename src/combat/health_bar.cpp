/*
 * Draws a health fraction as a bar's fill and colour.
 */
#include "combat/health_bar.h"

#include "engine/core/log.h"

namespace boltsquad {

void HealthBar::SetFillAmount(float amount) {
    if (amount > 1) {
        Log::Info("Not correct amount");
        return;
    }
    if (!_healthBar) return;
    _healthBar->SetFillAmount(amount);
    // Red is tested first because it also lies below the yellow limit: 0.2 gives red, 0.3 yellow.
    if (amount <= RedAtOrBelow) _healthBar->SetColour(_red);
    else if (amount < YellowBelow) _healthBar->SetColour(_yellow);
}

}  // namespace boltsquad
