#pragma once
// Side scenery that passes by with the battle ground: the parts under this object's children
// (a level layout's crates, chimneys, towers) move towards -z at the ground's speed, and a part
// that has gone behind the view comes back Period further on. The layout must repeat along z
// every Period units for the lane to look unbroken; parts as long as half the Period (a
// layout's floor) stay where they are.
#include "engine/core/component.h"

namespace boltsquad {

class SceneryScroll : public ComponentOf<SceneryScroll> {
public:
    SceneryScroll() = default;

    float Period = 120;
    // A part whose position is behind this world z is passed.
    float NearZ = -14;

    void OnFrame() override;
};

}  // namespace boltsquad
