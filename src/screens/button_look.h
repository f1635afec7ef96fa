#pragma once
// How a screen button shows its state: darker while the pointer holds it down, greyed out while
// it cannot act (its click still arrives, so the screen can say why). It colours its object's
// image from the colour it was given, and nudges the label down a little while held.
#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

class ButtonLook : public ComponentOf<ButtonLook>, public PointerEventReceiver {
public:
    ButtonLook() = default;
    explicit ButtonLook(Colour colour) : _colour(colour) {}

    std::uint32_t ReceivedPointerEvents() const override { return PointerDownEvent | PointerUpEvent; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDisable() override;

    void SetColour(Colour colour);
    Colour BaseColour() const { return _colour; }
    void SetGreyed(bool greyed);
    bool Greyed() const { return _greyed; }
    bool Pressed() const { return _pressed; }

private:
    void Show();

    Colour _colour{1};
    bool _greyed = false;
    bool _pressed = false;
};

}  // namespace boltsquad
