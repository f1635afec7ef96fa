#pragma once
// Runs the "Shop" scene around the placement controller: while an object is fixed for turning it
// shows the swipe area (which takes drags only then, so that it never swallows presses on the
// floor) and the "Done" and "Remove" buttons, and the hint says how to turn; otherwise the hint
// says how to take furniture from the panel.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"
#include "squad/placeables_system.h"

namespace boltsquad {

class ShopDirector : public ComponentOf<ShopDirector> {
public:
    static constexpr const char* PlaceHint = "Drag furniture from the panel onto the floor";
    static constexpr const char* TurnHint = "Swipe up or down, or press the arrow keys, to turn it";

    // "Done": the turned object is confirmed where it stands.
    void Done();
    // "Remove": the object being turned goes.
    void Remove();

    void OnFirstFrame() override { Show(); }
    void OnFrame() override { Show(); }

    // ---- Authoring
    void SetController(PlaceablesSystem& controller) { _controller = &controller; }
    void SetTurningWidgets(SceneObject& swipeArea, SceneObject& done, SceneObject& remove) {
        _swipeArea = &swipeArea;
        _done = &done;
        _remove = &remove;
    }
    void SetHint(Text& hint) { _hint = &hint; }

private:
    void Show();

    Handle<PlaceablesSystem> _controller;
    Handle<SceneObject> _swipeArea, _done, _remove;
    Handle<Text> _hint;
};

}  // namespace boltsquad
