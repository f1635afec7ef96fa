#pragma once
// What the "Collect" scene adds to its walking character (PlayerController), which by itself
// only walks forward: turning on the Move action's x (A and D), the pose's run while it walks, a
// camera that also follows while the body coasts to a stop (so it never jumps when walking
// starts again), and the field's edge (a PlayZone over x and z) that the body cannot cross.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "modes/collect_play_zone.h"
#include "modes/collect_player_controller.h"

namespace boltsquad {

class CollectCharacter : public ComponentOf<CollectCharacter> {
public:
    float _turnSpeed = 150;  // degrees a second at a full push
    Handle<PlayerController> _controller;
    Handle<PlayZone> _zone;

    // The character's heading in degrees, from +z towards +x, in [0, 360).
    float Facing() const;
    // Ends the walking for good: no input, no velocity, standing.
    void Stop();

    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    bool _running = false;
};

}  // namespace boltsquad
