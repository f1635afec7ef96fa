#pragma once
// The roles that squad building calls out to: the squad tutorial, the squad's counter on the
// main screen, and the battle camera
// (ISquadCamera, declared in combat/combat_roles.h beside its player). The component that plays
// a role registers itself with RegisterRole (core/roles.h); when nobody plays it the call is
// skipped, so the grid, the controller and the roster work (and are tested) on their own.
#include "combat/combat_roles.h"
#include "core/roles.h"

namespace boltsquad {

class GridPlace;

// Where the squad tutorial's first gesture runs. Its steps follow the game's events (a fighter
// bought, placed, merged; the battle started; the squad steered), not calls from squad building.
class ISquadTutorial {
public:
    virtual ~ISquadTutorial() = default;
    // The grid hands over the two cells between which the hand shows the first move.
    virtual void SetPoint1ForRect(GridPlace& cell) = 0;
    virtual void SetPoint2ForRect(GridPlace& cell) = 0;
};

// Whoever shows how many fighters the squad has: the main screen's fighter counter.
class ISquadCounter {
public:
    virtual ~ISquadCounter() = default;
    // The roster gained or lost a member; `size` is its new length.
    virtual void OnSquadSizeChanged(int size) = 0;
};

}  // namespace boltsquad
