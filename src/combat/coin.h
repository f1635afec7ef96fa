#pragma once
// One coin of a shower: it spins from its first frame, flies to the squad's leader 2 s later
// (where the leader is at that moment; a leader that moves is not followed) and pays itself in.
#include "engine/core/component.h"

namespace boltsquad {

class Coin : public ComponentOf<Coin> {
public:
    Coin() = default;

    static constexpr float SpinDuration = 2.3f;
    static constexpr float FlightDelay = 2;
    static constexpr float FlightDuration = 0.5f;

    void OnFirstFrame() override;

private:
    void FlyToLeader();
    void Arrive();
};

}  // namespace boltsquad
