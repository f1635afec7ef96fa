/*
 * Moves a label along with its target, and turns a percentage into the arc left out of a ring's
 * material. For the label, Show and OnFrame both go through Place, and its false answer leads to
 * Hide. For the ring, both setters change _progress first and leave the clamping and the drawing
 * to Apply.
 */
#include "modes/collect_attached_widgets.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace boltsquad {

bool GameObjAttachedUI::Place() {
    const SceneObject* target = _targetTransform.Get();
    if (!target || target->IsDestroyPending()) return false;
    Object().SetPosition(target->Position() + Offset);
    return true;
}

void GameObjAttachedUI::Show() {
    if (!Place()) {
        Hide();
        return;
    }
    if (SceneObject* root = _root.Get()) root->SetActive(true);
}

void GameObjAttachedUI::Hide() {
    if (SceneObject* root = _root.Get()) root->SetActive(false);
}

void GameObjAttachedUI::OnFrame() {
    if (Place()) return;
    // The flag keeps the log to one line, while Hide still runs on each frame without a target.
    if (!_reportedGone) {
        Log::Info("GameObjAttachedUI " + Object().Name() + ": its target is gone; it hides");
        _reportedGone = true;
    }
    Hide();
}

void SpriteRadialProgressBar::SetProgress(std::int32_t value) {
    if (value < _progress) {
        Log::Info("Dont try reduce progress");
        return;
    }
    _progress = value;
    Apply();
}

void SpriteRadialProgressBar::AddProgress(std::int32_t value) {
    if (value < 0) {
        Log::Info("Dont try reduce progress");
        return;
    }
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // Comparing with the room left avoids an overflowing sum: at 40, a value above most - 40 gives
    // most, which Apply then cuts to 100.
    _progress = value > most - _progress ? most : _progress + value;
    Apply();
}

void SpriteRadialProgressBar::Apply() {
    _progress = std::clamp(_progress, 0, 100);
    // Integer division drops the fraction: at 33 %, 33 * 360 / 100 is 118, so the material gets
    // 242.
    const std::int32_t drawn = _progress * 360 / 100;
    Renderer* renderer = _renderer.Get();
    Material* material = renderer && renderer->MaterialCount() > 0 ? renderer->GetMaterial(0) : nullptr;
    if (material) material->SetFloat(ArcProperty, static_cast<float>(360 - drawn));
}

std::optional<float> SpriteRadialProgressBar::Arc() const {
    const Renderer* renderer = _renderer.Get();
    const Material* material = renderer && renderer->MaterialCount() > 0 ? renderer->GetMaterial(0) : nullptr;
    if (!material || !material->HasFloat(ArcProperty)) return std::nullopt;
    return material->GetFloat(ArcProperty);
}

}  // namespace boltsquad
