#pragma once
// The registry of roles: the narrow interfaces through which a layer reaches the parts of the
// game above it (the squad list, the tutorial, the wave manager, the battle camera). Each role
// is declared beside the code that calls it; the component that plays it registers itself for
// the scene, and callers find it here. When nobody plays a role the call is skipped, so every
// layer works (and is tested) on its own.
//
//   class BotsParent : public ComponentOf<BotsParent>, public ISquadRoster {
//       void OnCreate() override { RegisterRole<ISquadRoster>(*this); }
//   };
//
// Registrations are the engine's single-instance registry (one per role, cleared when a scene
// loads), so a role's player lives exactly as long as its component.
#include <type_traits>
#include <typeinfo>

#include "engine/core/engine.h"

namespace boltsquad {

// Registers `player` (a component implementing Role) as its scene's player of Role; false, with
// nothing changed, when another live component plays it already.
template <class Role, class C>
bool RegisterRole(C& player) {
    static_assert(std::is_base_of_v<Role, C>, "the component must implement the role");
    return EngineOf(player).RegisterInstance(typeid(Role), player);
}

// The player of Role in the engine's scene, or null.
template <class Role>
Role* FindRole(Engine& engine) {
    return dynamic_cast<Role*>(engine.FindInstance(typeid(Role)));
}

}  // namespace boltsquad
