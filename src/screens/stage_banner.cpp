/*
 * Drives the banner from one clock, _age: Show resets it, OnFrame advances it, and Place derives
 * both size and opacity from it.
 */
#include "screens/stage_banner.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace boltsquad {

std::string StageBannerText(int stage) { return "STAGE " + std::to_string(stage); }

void StageBanner::SetText(Text* text) {
    _text = text;
    if (text) text->Object().SetActive(_showing);
}

void StageBanner::Show(const std::string& text) {
    if (!_text) return;
    _text->Value = text;
    _age = 0;
    _showing = true;
    _text->Object().SetActive(true);
    // Placed at once, so the text doesn't appear with the size and opacity left by the last
    // banner.
    Place();
}

std::optional<std::string> StageBanner::Shown() const {
    if (!_showing || !_text) return std::nullopt;
    return _text->Value;
}

void StageBanner::OnFrame() {
    if (!_showing) return;
    _age += Time::DeltaTime(EngineOf(*this));
    if (_age >= ShowSeconds) {
        _showing = false;
        if (_text) _text->Object().SetActive(false);
        return;
    }
    Place();
}

void StageBanner::Place() {
    if (!_text) return;
    // In from half as large again, settling on its size; out by fading.
    const float pop = std::clamp(_age / PopSeconds, 0.0f, 1.0f);
    // An ease-out: pop 0 gives 1.5, 0.5 gives 1.125 and 1 gives 1.
    const float scale = 1.5f - 0.5f * (1 - (1 - pop) * (1 - pop));
    _text->Object().SetLocalScale({scale, scale, 1});
    Colour colour = _text->GetColour();
    // Clamped to opaque until 2.7 s; at 2.95 s it is 0.5.
    colour.w = std::clamp((ShowSeconds - _age) / FadeSeconds, 0.0f, 1.0f);
    _text->SetColour(colour);
}

}  // namespace boltsquad
