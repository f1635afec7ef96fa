/*
 * Tests points against a zone's rectangle and registers the field's single complex.
 */
#include "modes/collect_play_zone.h"

#include "engine/core/engine.h"

namespace boltsquad {

bool PlayZone::IsInZone(glm::vec3 position) {
    // Recomputed on each call, so a moved zone counts at once. Centre 2 and width 4 give 0 to 4.
    _rect = {_playZonePosition.x - _playZone.x / 2, _playZonePosition.y - _playZone.y / 2, _playZone.x,
             _playZone.y};
    return _rect.x <= position.x && position.x < _rect.x + _rect.width && _rect.y <= position.y &&
           position.y < _rect.y + _rect.height;
}

Complex* Complex::Instance(Engine& engine) { return InstanceOf<Complex>(engine); }

void Complex::OnCreate() { RegisterSingleInstance(*this); }

}  // namespace boltsquad
