#pragma once
// A button: a click with the primary button on its rectangle calls its click handlers while it
// is interactable. The button's rectangle takes the pointer itself, image or not.
#include <vector>

#include "engine/core/delegate.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

// Click handlers with identity, so that one added can be removed again.
class ClickHandlers {
public:
    using Handler = Delegate<void()>;
    // Adding a handler that is there already (same identity) does nothing.
    void AddListener(Handler handler);
    void RemoveListener(const Handler& handler);
    void RemoveAllListeners() { _handlers.clear(); }
    int Count() const { return static_cast<int>(_handlers.size()); }
    // Calls every handler present when the call began, in the order they were added.
    void Invoke() const;

private:
    std::vector<Handler> _handlers;
};

class Button : public ComponentOf<Button, PointerTarget> {
public:
    Button() = default;

    bool Interactable = true;
    // How sensible a press of this button is when the keyboard's focus stands nowhere (ui_focus.h):
    // 0 is reached by moving only; the highest above 0 is chosen first, and takes the focus as it
    // appears.
    int FocusPriority = 0;
    ClickHandlers& OnClick() { return _onClick; }
    const ClickHandlers& OnClick() const { return _onClick; }

    // Runs the click handlers as a click would (when interactable, active and enabled).
    void Click();

    // Registers with the event system, and makes the engine's focus (ui_focus.h) where there are buttons.
    void OnEnable() override;
    bool TakesPointer() const override { return true; }
    std::uint32_t ReceivedPointerEvents() const override { return PointerClickEvent; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    ClickHandlers _onClick;
};

}  // namespace boltsquad
