#pragma once
// Delayed actions: the one way the game runs an action a number of seconds of scaled time later
// (or of unscaled time, for what must end while the game is paused).
//
//   StartRoutine(ComponentExtensions::DoAfterSeconds(*this, [this] { Load(); }, 0.05f));
//
// The owner starts the routine on itself, so the action dies with the owner: when the owner is
// destroyed or its object deactivated before the wait is over, the action never runs. An owner
// that lives on (deactivated, or its routines stopped) gets the log line "action cant start" (or
// "<nameOfClass> action cant start"); a destroyed one took its actions with it on purpose.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace boltsquad {

class ComponentExtensions {
public:
    static Routine DoAfterSeconds(Component& owner, std::function<void()> action, float seconds);
    static Routine DoAfterSeconds(Component& owner, std::function<void()> action, float seconds,
                                  std::string nameOfClass);
    // The same after `seconds` of unscaled time, which pass also while the game is paused.
    static Routine DoAfterUnscaledSeconds(Component& owner, std::function<void()> action, float seconds,
                                          std::string nameOfClass);
};

}  // namespace boltsquad
