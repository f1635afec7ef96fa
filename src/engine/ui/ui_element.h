#pragma once
// The common parts of interface widgets: rectangles, alignment, the pointer-event mask that
// tells the event system which events a component takes, and Graphic, the drawn widgets'
// base (colour and whether the widget takes pointer events).
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/material.h"

namespace boltsquad {

class UiRect;

// An axis-aligned rectangle; Min is the bottom left corner.
struct Rect2D {
    glm::vec2 Min{0};
    glm::vec2 Max{0};

    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // Min edges inclusive, Max edges exclusive, so neighbouring rectangles never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x < Max.x && p.y >= Min.y && p.y < Max.y; }
};

// Where content sits in its box: text in its rectangle, children in a layout group.
enum class UiAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// The alignment as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
glm::vec2 AlignmentFractions(UiAlignment alignment);

enum PointerEventMask : std::uint32_t {
    PointerNone = 0,
    PointerDownEvent = 1u << 0,
    PointerUpEvent = 1u << 1,
    PointerClickEvent = 1u << 2,
    PointerEnterEvent = 1u << 3,
    PointerLeaveEvent = 1u << 4,
    BeginDragEvent = 1u << 5,
    DragEvent = 1u << 6,
    EndDragEvent = 1u << 7,
    PointerAllEvents = 0xFFu,
};

// A component may also derive from this to say which pointer events it takes. The event system
// delivers a press, click or drag to the first object, walking up from the widget under the
// pointer, that has a component taking that event; components that do not derive from this take
// every event. Enter and leave go to every object on the path from the widget up to its canvas.
class PointerEventReceiver {
public:
    virtual ~PointerEventReceiver() = default;
    virtual std::uint32_t ReceivedPointerEvents() const = 0;
};

// The events a component takes (every event for components that do not say).
std::uint32_t ReceivedPointerEvents(const Component& component);

// Base of the engine's interface components; by default they take no pointer events, so a press
// on a plain image passes up to the object that handles it.
class UiElement : public ComponentKind<UiElement>, public PointerEventReceiver {
public:
    std::uint32_t ReceivedPointerEvents() const override { return PointerNone; }

protected:
    UiElement() = default;
    UiElement(const UiElement&) = default;
};

// A widget the pointer can land on: registered with the event system while active and enabled.
class PointerTarget : public ComponentKind<PointerTarget, UiElement> {
public:
    // Whether this widget stops the pointer now (RaycastTarget for graphics, always for buttons).
    virtual bool TakesPointer() const = 0;
    void OnEnable() override;
    void OnDisable() override;
    // The UiRect of this widget's object, or null.
    UiRect* Rect() const;

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;

private:
    mutable Handle<Component> _rect;  // a UiRect; held as a Component so this header needs no UiRect
};

// A drawn widget: an image or a text.
class Graphic : public ComponentKind<Graphic, PointerTarget> {
public:
    Colour GetColour() const { return _colour; }
    void SetColour(Colour colour) { _colour = colour; }
    // Whether the widget takes pointer events (and so hides what is under it from the pointer).
    bool RaycastTarget = true;
    bool TakesPointer() const override { return RaycastTarget; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Colour _colour{1};
};

}  // namespace boltsquad
