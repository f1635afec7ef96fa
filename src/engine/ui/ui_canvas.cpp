/*
 * Works out a canvas's scale, size and world placement, and keeps the engine's list of enabled
 * canvases. The screen is read anew on each call, so no stored size has to follow a resize. A
 * canvas gets its sequence number and rectangle in OnCreate, joins the list in OnEnable and leaves
 * it in OnDisable. Its slot holds its index in that list, and Add and Remove keep the two in step.
 */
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
// The screen of the canvas's engine (a template's canvas sees the default screen).
glm::vec2 ScreenOf(const Component& c) {
    Engine* engine = c.IsAttached() ? c.Object().Store().Owner() : nullptr;
    return engine ? Screen::Size(*engine) : glm::vec2(Screen::DefaultWidth, Screen::DefaultHeight);
}
}  // namespace

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1;
    // The floor keeps a zero or negative scale from reaching the division in CanvasSize().
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(ConstantScale, 1e-4f);
    glm::vec2 screen = ScreenOf(*this);
    glm::vec2 reference = glm::max(ReferenceResolution, glm::vec2(1));
    if (ScaleMode == CanvasScaleMode::ScaleWithShorterSide)
        return std::max(std::min(screen.x, screen.y), 1.0f) / std::min(reference.x, reference.y);
    float match = std::clamp(std::isfinite(Match) ? Match : 0.0f, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms gives a geometric mean: a 2160x1920 screen against 1080x1920 has logs 1
    // and 0, so Match 0 gives 2, 0.5 about 1.41 and 1 gives 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::CanvasSize() const {
    if (IsScreenSpace()) return ScreenOf(*this) / ScaleFactor();
    return glm::max(WorldSize, glm::vec2(0));
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 point) const {
    if (IsScreenSpace()) return glm::vec3(point, 0);
    // Points count from the bottom left corner, the object sits at the centre: on a 100x100 canvas
    // at scale 0.01, (100, 50) lies 0.5 to the object's right.
    return Object().TransformPoint(glm::vec3((point - CanvasSize() * 0.5f) * WorldScale, 0));
}

void Canvas::OnCreate() {
    _sequence = EngineOf(*this).System<CanvasList>().NextSequence();
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = &Object().AddComponent<UiRect>();
    rect->_canvas = this;
}

void Canvas::OnEnable() {
    // The interface's systems are made here, outside any pass over the systems.
    Engine& engine = *Object().Store().Owner();
    engine.System<EventSystem>();
    engine.System<UiLayoutSystem>();
    if (Object().IsLive()) engine.System<CanvasList>().Add(*this);
}

void Canvas::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* list = engine->FindSystem<CanvasList>()) list->Remove(*this);
}

void CanvasList::Add(Canvas& canvas) {
    DrawSlot& slot = canvas.ListSlot();
    if (slot.Index >= 0) return;
    slot.Index = static_cast<int>(_canvases.size());
    _canvases.push_back(&canvas);
}

void CanvasList::Remove(Canvas& canvas) {
    DrawSlot& slot = canvas.ListSlot();
    const int index = slot.Index;
    if (index < 0 || index >= static_cast<int>(_canvases.size()) || _canvases[index] != &canvas) return;
    // Keeps the order of enabling, which decides among canvases of equal sort order.
    _canvases.erase(_canvases.begin() + index);
    // The canvases behind the gap moved down one place, so their stored indices must follow or
    // their own removal would be refused.
    for (std::size_t n = static_cast<std::size_t>(index); n < _canvases.size(); ++n)
        _canvases[n]->ListSlot().Index = static_cast<int>(n);
    slot.Index = -1;
}

}  // namespace boltsquad
