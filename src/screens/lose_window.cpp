/*
 * Claims the result when a defeat is announced, then opens the window after a delay through what
 * it inherits from WinWindow. Both subscriptions last from enable to disable, and the restart
 * button hands over to UIManager, which performs the reload.
 */
#include "screens/lose_window.h"

#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "progress/events_name.h"
#include "screens/ui_manager.h"

namespace boltsquad {

namespace {

// Subscribing and unsubscribing both build their delegate here, so the object and method pair is
// the same in each.
Delegate<void(MainModel*)> LoadHandler(LoseWindow* self) {
    return Delegate<void(MainModel*)>::Bind(static_cast<WinWindow*>(self), &WinWindow::Load);
}

}  // namespace

LoseWindow* LoseWindow::Instance() { return InstanceOf<LoseWindow>(); }

void LoseWindow::OnEnable() {
    ListenEvent<EventsName::lose>(Delegate<void()>::Bind(this, &LoseWindow::OnDefeat));
    ListenEvent<EventsName::loaded>(LoadHandler(this));
}

void LoseWindow::OnDisable() {
    StopListeningEvent<EventsName::lose>(Delegate<void()>::Bind(this, &LoseWindow::OnDefeat));
    StopListeningEvent<EventsName::loaded>(LoadHandler(this));
}

void LoseWindow::ClickRestart() {
    if (UIManager* ui = UIManager::Instance()) ui->ClickOnRestart();
}

void LoseWindow::OnDefeat() {
    // A refused result ends here, so this call schedules no opening.
    if (!TakeResult("lose")) return;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { OpenAndPay(); }, ShowDelay, "LoseWindow"));
}

}  // namespace boltsquad
