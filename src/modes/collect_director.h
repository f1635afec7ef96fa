#pragma once
// Runs a round of the "Collect" scene over the pieces of its field. When the time runs out and
// that is the round's ending, the character stops where it is and nothing more is picked up or
// delivered. Each delivery fills the ring by the share of the field's goods delivered; once
// everything is delivered the complete screen's next button comes a moment later (in real time,
// as the game is paused then). Every frame it shows the goods on the character's back: their
// number over its head ("2/5") and their pictures in a row at the bottom of the screen.
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/picture.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/collect_attached_widgets.h"
#include "modes/collect_carrier.h"
#include "modes/collect_character.h"
#include "modes/collect_delivery_zone.h"
#include "modes/collect_movable.h"
#include "modes/collect_objects_spawner.h"
#include "modes/collect_temp_ui_manager.h"

namespace boltsquad {

class CollectDirector : public ComponentOf<CollectDirector> {
public:
    static constexpr float NextButtonDelay = 0.6f;

    Handle<TempUIManager> _screen;
    Handle<CollectCharacter> _character;
    Handle<PlayerCarrier> _carrier;
    Handle<DeliveryZone> _zone;
    Handle<ObjectsSpawner> _spawner;
    Handle<SpriteRadialProgressBar> _ring;
    Handle<Text> _carriedLabel;
    Handle<GameObjAttachedUI> _attachedLabel;  // hidden when the round ends
    std::vector<Handle<Image>> _carriedIcons;  // the back's slots, bottom up
    Handle<Text> _defeatScore;
    Handle<Text> _completeScore;

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void OnTimeOver();
    void OnDelivered();
    void ShowCarried();
    void HideLabel();

    std::map<MovableID, PictureRef> _pictures;
    bool _completeShown = false;
};

}  // namespace boltsquad
