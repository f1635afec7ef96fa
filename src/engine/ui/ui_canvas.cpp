#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

namespace {
std::uint64_t canvasCounter = 0;
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1;
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(ConstantScale, 1e-4f);
    glm::vec2 screen = Screen::Size();
    glm::vec2 reference = glm::max(ReferenceResolution, glm::vec2(1));
    float match = std::clamp(std::isfinite(Match) ? Match : 0.0f, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::CanvasSize() const {
    if (IsScreenSpace()) return Screen::Size() / ScaleFactor();
    return glm::max(WorldSize, glm::vec2(0));
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 point) const {
    if (IsScreenSpace()) return glm::vec3(point, 0);
    return Object().TransformPoint(glm::vec3((point - CanvasSize() * 0.5f) * WorldScale, 0));
}

void Canvas::OnCreate() {
    _sequence = ++canvasCounter;
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = &Object().AddComponent<UiRect>();
    rect->_canvas = this;
}

void Canvas::OnEnable() {
    // The interface's systems are made here, outside any pass over the systems.
    Engine& engine = *Object().Store().Owner();
    engine.System<EventSystem>();
    engine.System<UiLayoutSystem>();
}

}  // namespace boltsquad
