#pragma once
// The game's screen canvases: drawn from the 1080 × 1920 reference and scaled by the screen's
// shorter side, so that buttons and labels keep their size in portrait and in landscape.
#include "engine/core/scene_object.h"
#include "engine/ui/ui_canvas.h"

namespace boltsquad {

inline Canvas& AddScreenCanvas(SceneObject& object, int sortOrder) {
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SortOrder = sortOrder;
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    return canvas;
}

}  // namespace boltsquad
