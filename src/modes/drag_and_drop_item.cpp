/*
 * Press and release only set and clear a flag; the per-frame drag step reads it and, while it is
 * set, moves the object to the world point under the shifted pointer. Pausing or losing focus ends
 * the press through the virtual release step, so a subclass's own release handling runs then too.
 */
#include "modes/drag_and_drop_item.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"

namespace boltsquad {

glm::vec3 DragAndDropItem::FinalPosition() const {
    return _finalPosition ? _finalPosition->Position() : Object().Position();
}

void DragAndDropItem::OnPointerDown(const PointerEventData& /*data*/) { _isOnDrag = true; }

void DragAndDropItem::OnPointerUp(const PointerEventData& /*data*/) { _isOnDrag = false; }

// `out` is written only on success, so test the result before using it.
bool DragAndDropItem::PointerWorldPoint(glm::vec2 offset, glm::vec3& out) const {
    Camera* camera = Camera::Main(EngineOf(*this));
    if (!camera) return false;
    const glm::vec2 pointer = Input::System(EngineOf(*this)).PointerPosition() + offset;
    out = camera->ScreenToWorldPoint({pointer.x, pointer.y, HoldDepth});
    return true;
}

void DragAndDropItem::OnDrag() {
    if (!_isOnDrag) return;
    glm::vec3 at;
    // A pointer at (500, 300) puts the item at pixel (400, 400).
    if (PointerWorldPoint({-FingerOffset, FingerOffset}, at)) Object().SetPosition(at);
}

void DragAndDropItem::ReleaseLostDrag() {
    if (!_isOnDrag) return;
    if (!EngineOf(*this).FindSystem<EventSystem>()) {
        Log::Info("EventSystem not found");
        return;
    }
    OnPointerUp(PointerEventData{});
}

void DragAndDropItem::OnAppPause(bool paused) {
    if (paused) ReleaseLostDrag();
}

void DragAndDropItem::OnAppFocus(bool focused) {
    if (!focused) ReleaseLostDrag();
}

}  // namespace boltsquad
