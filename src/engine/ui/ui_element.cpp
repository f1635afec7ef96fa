/*
 * Maps alignments to fractions, answers which pointer events a component takes, and keeps pointer
 * targets registered with the event system between OnEnable and OnDisable.
 */
#include "engine/ui/ui_element.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

glm::vec2 AlignmentFractions(UiAlignment alignment) {
    int i = static_cast<int>(alignment);
    // The enum runs row by row from the top: LowerCenter is 7, so column 1 gives x 0.5 and row 2
    // gives y 0.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

std::uint32_t ReceivedPointerEvents(const Component& component) {
    if (auto* r = dynamic_cast<const PointerEventReceiver*>(&component)) return r->ReceivedPointerEvents();
    return PointerAllEvents;
}

UiRect* PointerTarget::Rect() const {
    // The handle caches the lookup; once it comes back empty, the rectangle is searched for again.
    if (Component* r = _rect.Get()) return static_cast<UiRect*>(r);
    UiRect* r = GetComponent<UiRect>();
    _rect = r;
    return r;
}

void PointerTarget::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<EventSystem>().Register(*this);
}

void PointerTarget::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* events = engine->FindSystem<EventSystem>()) events->Unregister(*this);
}

}  // namespace boltsquad
