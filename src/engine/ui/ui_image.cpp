/*
 * Keeps an image's fill fraction and cuts a rectangle down to the share it covers.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace boltsquad {

void Image::SetFillAmount(float amount) {
    // Tested before the clamp: NaN compares false with both bounds, so std::clamp would pass it
    // through.
    if (std::isnan(amount)) {
        Log::Warning("fill amount of image on \"" + (IsAttached() ? Object().Name() : std::string("?")) +
                     "\" is not a number; kept at " + std::to_string(_fillAmount));
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Rect2D Image::FilledRect(Rect2D rect) const {
    if (Type != ImageType::Filled) return rect;
    if (Method == FillMethod::Horizontal) {
        float w = rect.Width() * _fillAmount;
        // A rectangle from 10 to 50 filled to 0.25 now ends at 20.
        if (Origin == FillOrigin::Left) rect.Max.x = rect.Min.x + w;
        else rect.Min.x = rect.Max.x - w;
    } else {
        float h = rect.Height() * _fillAmount;
        if (Origin == FillOrigin::Left) rect.Max.y = rect.Min.y + h;
        else rect.Min.y = rect.Max.y - h;
    }
    return rect;
}

}  // namespace boltsquad
