/*
 * Keeps a button's base colour apart from its greyed and pressed states, and recomputes the
 * visible look from all three whenever one changes. Because nothing is derived from the colour
 * already shown, repeated changes do not build up.
 */
#include "screens/button_look.h"

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

namespace {

// How far the label sinks while the button is held, in canvas units.
constexpr float PressedDrop = 6;

}  // namespace

void ButtonLook::OnPointerDown(const PointerEventData& data) {
    if (data.Button != 0 || _pressed) return;
    _pressed = true;
    Show();
}

void ButtonLook::OnPointerUp(const PointerEventData& data) {
    if (data.Button != 0 || !_pressed) return;
    _pressed = false;
    Show();
}

// A button disabled while held is released here, so it does not come back looking pressed.
void ButtonLook::OnDisable() {
    if (!_pressed) return;
    _pressed = false;
    Show();
}

void ButtonLook::SetColour(Colour colour) {
    _colour = colour;
    Show();
}

void ButtonLook::SetGreyed(bool greyed) {
    if (_greyed == greyed) return;
    _greyed = greyed;
    Show();
}

void ButtonLook::Show() {
    Colour shown = _colour;
    if (_greyed) {
        // The average is squeezed into a middle band: white gives 0.75 and black 0.2. Holding the
        // greyed white button darkens it further, to 0.585.
        const float grey = (shown.x + shown.y + shown.z) / 3 * 0.55f + 0.2f;
        shown = Colour(grey, grey, grey, shown.w);
    }
    if (_pressed) shown = Colour(shown.x * 0.78f, shown.y * 0.78f, shown.z * 0.78f, shown.w);
    if (auto* image = GetComponent<Image>()) image->SetColour(shown);
    // The label: the first child with a rectangle.
    for (SceneObject* child : Object().Children())
        if (auto* rect = child->GetComponent<UiRect>()) {
            rect->SetAnchoredPosition({0, _pressed ? -PressedDrop : 0});
            break;
        }
}

}  // namespace boltsquad
