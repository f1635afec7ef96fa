/*
 * Keeps a button's click handlers as a list free of duplicates and runs them for pointer clicks
 * and direct Click() calls alike, both passing the same interactable and enabled check.
 */
#include "engine/ui/ui_button.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui_focus.h"

namespace boltsquad {

void ClickHandlers::AddListener(Handler handler) {
    if (!handler) return;
    for (auto& h : _handlers)
        if (h.SameAs(handler)) return;
    _handlers.push_back(std::move(handler));
}

void ClickHandlers::RemoveListener(const Handler& handler) {
    std::erase_if(_handlers, [&](const Handler& h) { return h.SameAs(handler); });
}

void ClickHandlers::Invoke() const {
    // Handlers may add or remove handlers; those removed meanwhile are skipped.
    std::vector<Handler> snapshot = _handlers;
    for (auto& h : snapshot) {
        // Looked up again before each call: if A removes B, B is still in the snapshot but fails
        // here. A handler that A adds waits for the next Invoke().
        bool present =
            std::any_of(_handlers.begin(), _handlers.end(), [&](const Handler& x) { return x.SameAs(h); });
        if (present) h();
    }
}

void Button::OnEnable() {
    PointerTarget::OnEnable();
    if (Object().IsLive()) Object().Store().Owner()->System<FocusSystem>();
}

void Button::Click() {
    if (Interactable && IsActiveAndEnabled()) _onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& data) {
    if (data.Button == 0) Click();
}

}  // namespace boltsquad
