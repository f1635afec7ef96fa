#pragma once
// The toolkit's base for items that follow the pointer while pressed: a scene component that
// takes pointer presses and releases on its object (through the scene pointer, or as a widget),
// and each frame, while pressed, hangs its object up and to the left of the finger. Puzzle
// pieces and the shop panel's entries build on it.
//
// A press lost to the application (paused, or losing focus) mid-drag is released as if the
// pointer had come up, provided the interface's event system exists; otherwise it is logged
// ("EventSystem not found") and the drag goes on.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

class DragAndDropItem : public ComponentKind<DragAndDropItem>, public PointerEventReceiver {
public:
    // Where the item belongs.
    glm::vec3 FinalPosition() const;
    bool IsOnDrag() const { return _isOnDrag; }
    bool IsOnFinalPosition() const { return _isOnFinalPosition; }

    std::uint32_t ReceivedPointerEvents() const override { return PointerDownEvent | PointerUpEvent; }

    // The steps, in slot order.
    void OnFirstFrame() override {}
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnFrame() override { OnDrag(); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    // Called every frame; moves the item with the pointer while it is pressed. The component's
    // pointer-drag step keeps its name beside it.
    using Component::OnDrag;
    virtual void OnDrag();

    // How far from the finger a dragged item hangs, in pixels, and how deep it is held.
    static constexpr float FingerOffset = 100;
    static constexpr float HoldDepth = 8;

protected:
    DragAndDropItem() = default;
    DragAndDropItem(const DragAndDropItem&) = default;
    // The world point that the main camera sees at the pointer moved by `offset` pixels, at the
    // hold depth; none without a main camera.
    bool PointerWorldPoint(glm::vec2 offset, glm::vec3& out) const;
    // Runs the release step for a drag that the application took away.
    void ReleaseLostDrag();

    Handle<SceneObject> _finalPosition;
    bool _isOnDrag = false;
    bool _isOnFinalPosition = false;
};

}  // namespace boltsquad
