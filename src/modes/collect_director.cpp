/*
 * Ties the round's parts together: it mirrors the carrier's stack in a label and a row of icons
 * every frame, and reacts to the timeOver and addScore events while enabled. Both handlers ask the
 * TempUIManager which ending it has reached before they end anything. Defeat stops the character,
 * the carrier and the zone at once; completion shows the score and opens its screen after a delay.
 * Each delivery also updates the progress ring.
 */
#include "modes/collect_director.h"

#include <string>

#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/collect_attached_widgets.h"
#include "modes/collect_carrier.h"
#include "modes/collect_character.h"
#include "modes/collect_delivery_zone.h"
#include "modes/collect_goods.h"
#include "modes/collect_objects_spawner.h"
#include "modes/collect_temp_ui_manager.h"
#include "progress/events_name.h"
#include "screens/resource_loader.h"

namespace boltsquad {

namespace {
const Colour EmptySlot(1, 1, 1, 0.18f);

// Adding and removing a listener both bind the same object and method through here, so the
// delegate given for removal matches the one that was registered.
Delegate<void()> Handler(CollectDirector* self, void (CollectDirector::*method)()) {
    return Delegate<void()>::Bind(self, method);
}

void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->Value = value;
}
}  // namespace

void CollectDirector::OnEnable() {
    EventBus& events = EngineOf(*this).Events();
    events.AddListener(EventKey(EventsName::timeOver), Handler(this, &CollectDirector::OnTimeOver));
    events.AddListener(EventKey(EventsName::addScore), Handler(this, &CollectDirector::OnDelivered));
}

void CollectDirector::OnDisable() {
    EventBus& events = EngineOf(*this).Events();
    events.RemoveListener(EventKey(EventsName::timeOver), Handler(this, &CollectDirector::OnTimeOver));
    events.RemoveListener(EventKey(EventsName::addScore), Handler(this, &CollectDirector::OnDelivered));
}

void CollectDirector::OnFirstFrame() {
    // A missing picture leaves its kind drawn as a disc of its colour (the loader has said so).
    for (MovableID kind : GoodsKinds())
        _pictures[kind] =
            Resources::LoadPicture(std::string(ResourceLoader::ARTS_FOR_LOAD_PATH) + GoodsPictureName(kind));
    // Comes after the loading, because the icons look their pictures up in _pictures.
    ShowCarried();
}

void CollectDirector::OnFrame() { ShowCarried(); }

void CollectDirector::ShowCarried() {
    PlayerCarrier* carrier = _carrier.Get();
    const std::vector<MovableObject*> carried = carrier ? carrier->Carried() : std::vector<MovableObject*>{};
    SetText(_carriedLabel,
            std::to_string(carried.size()) + "/" + std::to_string(carrier ? carrier->Capacity() : 0));
    // Icons follow the stack from the bottom up. With more goods than icons, the extra ones show
    // only in the label's count; icons beyond the stack turn into empty slots.
    for (std::size_t i = 0; i < _carriedIcons.size(); ++i) {
        Image* icon = _carriedIcons[i].Get();
        if (!icon) continue;
        if (i >= carried.size()) {
            icon->Picture = nullptr;
            icon->SetColour(EmptySlot);
            continue;
        }
        const MovableID kind = carried[i]->MovableID();
        const PictureRef& picture = _pictures[kind];
        icon->Picture = picture;
        icon->SetColour(picture ? Colour(1) : GoodsColour(kind));
    }
}

void CollectDirector::HideLabel() {
    if (GameObjAttachedUI* label = _attachedLabel.Get()) label->Hide();
}

void CollectDirector::OnTimeOver() {
    const TempUIManager* screen = _screen.Get();
    // The manager must already report defeat when the event arrives; with any other ending, or
    // while this component is inactive, nothing is stopped.
    if (!screen || screen->CurrentEnding() != TempUIManager::Ending::defeat || !IsActiveAndEnabled()) return;
    if (CollectCharacter* character = _character.Get()) character->Stop();
    if (PlayerCarrier* carrier = _carrier.Get()) carrier->SetEnabled(false);
    if (DeliveryZone* zone = _zone.Get()) zone->SetEnabled(false);
    HideLabel();
    SetText(_defeatScore, "SCORE " + std::to_string(screen->ScoreCount()));
    Audio::PlayEffect(EngineOf(*this), Sounds::Lose);
}

void CollectDirector::OnDelivered() {
    const DeliveryZone* zone = _zone.Get();
    const ObjectsSpawner* spawner = _spawner.Get();
    // Multiplying before dividing keeps the percentage in integers: 7 of 30 gives 700 / 30 = 23,
    // where 7 / 30 would give 0. If the spawned count has grown and the percentage falls,
    // SetProgress refuses it and the ring stays as it was.
    if (SpriteRadialProgressBar* ring = _ring.Get(); ring && zone && spawner && spawner->SpawnedCount() > 0)
        ring->SetProgress(zone->Delivered() * 100 / spawner->SpawnedCount());

    TempUIManager* screen = _screen.Get();
    // _completeShown lets the ending run once, even if further deliveries arrive after it.
    if (!screen || screen->CurrentEnding() != TempUIManager::Ending::complete || _completeShown) return;
    _completeShown = true;
    HideLabel();
    SetText(_completeScore, "SCORE " + std::to_string(screen->ScoreCount()));
    Audio::PlayEffect(EngineOf(*this), Sounds::Win);
    // The callback runs later, when the screen may be gone, so it captures a handle and checks it
    // instead of keeping the raw pointer.
    const Handle<TempUIManager> kept(screen);
    // The delay runs in unscaled time because the last delivery pauses the game, and a scaled wait
    // would not end.
    StartRoutine(ComponentExtensions::DoAfterUnscaledSeconds(
        *this,
        [kept] {
            if (TempUIManager* s = kept.Get()) s->EnableCompleteScreen();
        },
        NextButtonDelay, "CollectDirector"));
}

}  // namespace boltsquad
