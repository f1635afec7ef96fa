#pragma once
// Removes its object once a number of seconds of scaled time has passed. Bullets and the effects
// they hand off count their own time this way: a battle makes thousands of them a second, and
// each counting down by itself keeps their removal a constant cost per frame.
#include "engine/core/component.h"

namespace boltsquad {

class SceneObject;

class Expiry : public ComponentOf<Expiry> {
public:
    Expiry() = default;
    explicit Expiry(float seconds) : _remaining(seconds) {}

    float Remaining() const { return _remaining; }
    void OnFrame() override;

    // Removes `object` after `seconds`; an earlier removal already set stays the one that counts.
    static void After(SceneObject& object, float seconds);

private:
    float _remaining = 0;
};

}  // namespace boltsquad
