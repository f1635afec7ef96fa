#pragma once
// The keyboard's and the game controller's focus: playing the screen's buttons without a pointer.
//
// The arrows, the controller's d-pad and its left stick move the focus to the next thing on the
// screen in that direction (held, they repeat); Tab and Shift+Tab walk the same things in reading
// order. Return, Space and the controller's A press what the focus stands on: a button takes it
// as a click of the pointer (through the interface's event system, after its own events of the
// frame). The focus ring shows where it stands (the window draws it around FocusedWidget()): it
// appears with the first of those keys or with a controller plugged in, and goes with a pointer
// press from outside the game (the mouse, a finger) or the controller unplugged.
//
// The focus stands on what the pointer could click now: active, enabled, interactable Buttons on
// screen canvases whose middle the interface's hit test gives to the button (or to a child of it),
// so a window's backdrop hides what lies under it. The game adds stops of its own (FocusStop: the
// building grid), which hold places of their own that the directions walk until an edge.
//
// The most sensible press: while the ring is hidden, a press goes to the button with the highest
// FocusPriority above 0 (get fighters, start, a result window's button). While it shows, a focus
// that is gone goes to that button too, and such a button takes the focus as it appears when its
// priority is above the focused one's (a window that opens).
//
// A part of the game that uses the directions itself (the battle's steering, a shop's turning)
// takes them for a while with TakeDirections; the focus ignores them on the axes taken.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

class EventSystem;
class InputSystem;

enum class FocusDirection { Up, Down, Left, Right };
// The direction as a unit step on the screen (up is +y).
glm::vec2 Toward(FocusDirection direction);

// A place for the focus that is not a button: the game's own, with places inside it.
class FocusStop {
public:
    virtual ~FocusStop() = default;
    // Where the stop lies on the screen now (pixels from the bottom left), or none while it takes
    // no focus.
    virtual std::optional<Rect2D> FocusArea() const = 0;
    // The focus arrives, coming from `from` (a screen point): the stop picks the place nearest to it.
    virtual void FocusEnter(glm::vec2 from) = 0;
    virtual void FocusLeave() {}
    // One step inside the stop; false when the step leaves it (the focus goes on that way from
    // FocusPoint). A stop may keep the focus at its edge by answering true.
    virtual bool FocusStep(FocusDirection direction) = 0;
    // The screen point of the place the focus stands on.
    virtual glm::vec2 FocusPoint() const = 0;
    // Return, Space or A; delivered with the pointer events.
    virtual void FocusPress() = 0;
};

class FocusSystem : public EngineSystem {
public:
    explicit FocusSystem(Engine& engine);
    // After the interface's hit test, so reachability is this frame's.
    int Order() const override { return -450; }
    void OnFrameBegin() override;
    void OnPointerEvents() override;

    // A held direction repeats after RepeatDelay, then every RepeatInterval (unscaled seconds).
    static constexpr float RepeatDelay = 0.4f;
    static constexpr float RepeatInterval = 0.12f;
    // How far the stick leans before it counts as a direction.
    static constexpr float StickThreshold = 0.5f;

    bool RingShown() const { return _shown; }
    // The focused button's object, or null (nothing focused, or a stop).
    SceneObject* FocusedWidget() const { return _widget.Get(); }
    bool IsFocused(const FocusStop& stop) const { return _stop == &stop && _stopOwner; }
    // Shows the ring (the controller plugged in, say) or hides it.
    void ShowRing(bool shown) { _shown = shown; }
    // Puts the focus on a button's object, or on a stop, as a move would.
    void Focus(SceneObject& widget);
    void Focus(FocusStop& stop, glm::vec2 from);

    // Stops come and go with their owners: added when enabled, removed when disabled.
    void AddStop(Component& owner, FocusStop& stop);
    void RemoveStop(FocusStop& stop);
    // `owner` takes the directions of an axis (or gives them back) until it says otherwise or is
    // disabled.
    void TakeDirections(const Component& owner, bool horizontal, bool vertical);
    bool DirectionsTaken(bool horizontal) const;

private:
    struct Candidate {
        SceneObject* Widget = nullptr;
        FocusStop* Stop = nullptr;
        Rect2D Area;
        int Priority = 0;
    };
    struct StopEntry {
        Handle<Component> Owner;
        FocusStop* Stop;
    };
    struct Taker {
        Handle<Component> Owner;
        bool Horizontal;
        bool Vertical;
    };
    // What the focus may stand on now.
    std::vector<Candidate> Candidates() const;
    std::optional<Candidate> Current(const std::vector<Candidate>& all) const;
    const Candidate* Default(const std::vector<Candidate>& all) const;
    // The direction asked for this frame (a press, a repeat), if any.
    std::optional<FocusDirection> DirectionAsked();
    void Move(FocusDirection direction, const std::vector<Candidate>& all);
    void Tab(bool backwards, const std::vector<Candidate>& all);
    void Take(const Candidate& candidate, glm::vec2 from);
    void Clear();

    Engine& _engine;
    InputSystem* _input;
    EventSystem* _events;
    bool _shown = false;
    Handle<SceneObject> _widget;
    FocusStop* _stop = nullptr;
    Handle<Component> _stopOwner;
    std::vector<StopEntry> _stops;
    std::vector<Taker> _takers;
    // The buttons above priority 0 reachable last frame: one that was not takes the focus.
    std::vector<Handle<SceneObject>> _seen;
    // The direction held (keys, d-pad or stick) and when it next repeats.
    std::optional<FocusDirection> _held;
    double _repeatAt = 0;
    // A press waiting for the pointer-event step.
    bool _pressPending = false;
    Handle<SceneObject> _pressWidget;
    FocusStop* _pressStop = nullptr;
};

struct UiFocus {
    static FocusSystem& System(Engine& e) { return e.System<FocusSystem>(); }
};

}  // namespace boltsquad
