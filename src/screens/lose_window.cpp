/*
 * Listens for the defeat and loaded events while enabled, and answers a defeat by opening and
 * paying through the code inherited from the win window.
 */
#include "screens/lose_window.h"

#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "progress/events_name.h"
#include "screens/ui_manager.h"

namespace boltsquad {

namespace {

Delegate<void(MainModel*)> LoadHandler(LoseWindow* self) {
    // Load belongs to WinWindow, so the object is bound as one. OnEnable and OnDisable both build
    // the delegate here, so the one removed matches the one added.
    return Delegate<void(MainModel*)>::Bind(static_cast<WinWindow*>(self), &WinWindow::Load);
}

}  // namespace

LoseWindow* LoseWindow::Instance(Engine& engine) { return InstanceOf<LoseWindow>(engine); }

void LoseWindow::OnEnable() {
    ListenEvent<EventsName::lose>(EngineOf(*this), Delegate<void()>::Bind(this, &LoseWindow::OnDefeat));
    ListenEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this));
}

void LoseWindow::OnDisable() {
    StopListeningEvent<EventsName::lose>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &LoseWindow::OnDefeat));
    StopListeningEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this));
}

void LoseWindow::ClickRestart() {
    // Without a main screen in the scene the click does nothing.
    if (UIManager* ui = UIManager::Instance(EngineOf(*this))) ui->ClickOnRestart();
}

void LoseWindow::OnDefeat() {
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { OpenAndPay(); }, ShowDelay, "LoseWindow"));
}

}  // namespace boltsquad
