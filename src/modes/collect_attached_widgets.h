#pragma once
// Two widgets placed in the world: a label that floats above a scene object, and a ring that
// shows a percentage through its material.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/renderer.h"

namespace boltsquad {

// Keeps this object (a world canvas, say) at its target's position + Offset every frame, and
// shows or hides its visible part. When the target is gone the part hides, once, with a log line.
class GameObjAttachedUI : public ComponentOf<GameObjAttachedUI> {
public:
    static constexpr glm::vec3 Offset{-0.3f, 1.5f, 0};

    Handle<SceneObject> _targetTransform;
    Handle<SceneObject> _root;

    // Places the element, then activates the visible part.
    void Show();
    void Hide();

    void OnFrame() override;

private:
    // False when there is no target to follow.
    bool Place();

    bool _reportedGone = false;
};

// A ring drawn by a material whose float "_Arc1" is the angle left out, in degrees: 360 at 0 %,
// 0 at 100 %. The progress, 0 to 100 after every update, only grows: a lower value is refused
// with "Dont try reduce progress". The ring's material is authored at 360, so nothing shows
// before the first update.
class SpriteRadialProgressBar : public ComponentOf<SpriteRadialProgressBar> {
public:
    static constexpr const char* ArcProperty = "_Arc1";

    Handle<Renderer> _renderer;
    std::int32_t _progress = 0;

    std::int32_t Progress() const { return _progress; }
    void SetProgress(std::int32_t value);
    // Adds `value` (saturating, so the sum never wraps past the integer's limit).
    void AddProgress(std::int32_t value);
    // The arc now on the material; none without a material or before it has one.
    std::optional<float> Arc() const;

private:
    void Apply();
};

}  // namespace boltsquad
