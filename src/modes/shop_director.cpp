/*
 * Makes the widgets and the hint follow the controller's CanRotate, read afresh in Show; Done and
 * Remove call Show themselves, so their effect is seen without waiting for the next frame.
 */
#include "modes/shop_director.h"

#include "engine/core/log.h"

namespace boltsquad {

void ShopDirector::Done() {
    PlaceablesSystem* controller = _controller.Get();
    if (!controller || !controller->CanRotate()) return;
    controller->OnRotateComplete();
    Show();
}

void ShopDirector::Remove() {
    PlaceablesSystem* controller = _controller.Get();
    if (!controller || !controller->SelectedPlaceable()) {
        Log::Info("Shop: nothing selected to remove");
        return;
    }
    controller->DestroySelectedObject();
    Show();
}

void ShopDirector::Show() {
    const PlaceablesSystem* controller = _controller.Get();
    const bool turning = controller && controller->CanRotate();
    // Only a widget whose own flag differs is switched, so the call each frame switches nothing
    // while the state holds.
    for (Handle<SceneObject>* widget : {&_swipeArea, &_done, &_remove})
        if (SceneObject* object = widget->Get(); object && object->ActiveSelf() != turning)
            object->SetActive(turning);
    if (Text* hint = _hint.Get()) hint->Value = turning ? TurnHint : PlaceHint;
}

}  // namespace boltsquad
