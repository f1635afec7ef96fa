#pragma once
// The pointing hand's states and the tutorial's two ways of running its script.
#include <cstdint>

namespace boltsquad {

// What the hand is doing; the concrete script decides what each state means for its movement.
// The base itself uses `none` and `oldLogic` for its restarts and `down` when the player acts.
enum class HandState : std::int32_t {
    none = 0,
    Click = 1,
    Move = 2,
    RectMove = 3,
    waitAnimation = 4,
    oldLogic = 5,
    down = 6,
    up = 7,
};

enum class TrainingMode : std::int32_t {
    // The script's step runs every frame.
    training = 0,
    // The hand comes back only after the player has been idle for a while.
    onAFKTraining = 1,
};

}  // namespace boltsquad
