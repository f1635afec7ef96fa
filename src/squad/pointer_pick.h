#pragma once
// What lies under the pointer, as the grid's drag and the placement controller both see it: the
// ray from the camera through the pointer, without a length limit, against every layer but the
// held object's (so a dragged fighter never hides what is under it); the nearest hit counts.
#include <optional>

#include "engine/core/handle.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace boltsquad {

// The authored camera, or the engine's main camera when none is set; null when there is neither.
Camera* PointerCamera(Engine& engine, const Handle<Camera>& authored);

// The pick through the pointer of the camera's engine.
std::optional<RaycastHit> PickUnderPointer(const Camera& camera);
// The same pick through a screen point (pixels from the bottom left).
std::optional<RaycastHit> PickAt(const Camera& camera, glm::vec2 screen);

}  // namespace boltsquad
