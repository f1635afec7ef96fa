#pragma once
// The narrow roles through which the fighters reach the parts of the game that own the squad
// list, the tutorial script and the wave manager. Each role is a small interface; the component
// that plays it registers itself for the scene, and the fighters find it here. When nobody plays
// a role the call is skipped, so fighters work (and are tested) on their own.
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

class PlayerBot;
class SceneObject;

// The squad list (the leader first).
class ISquadRoster {
public:
    virtual ~ISquadRoster() = default;
    // Removes the fighter from the squad and destroys its placeable's object (the whole fighter).
    virtual void DestroyBot(PlayerBot& bot) = 0;
    // Removes and kills the weakest plain fighter.
    virtual void DestroyWeakBot() = 0;
    virtual int SquadSize() const = 0;
    // The object that holds every fighter; hidden when the leader falls. Null when there is none.
    virtual SceneObject* SquadObject() const = 0;
};

// The squad tutorial's step input.
class ITutorialHooks {
public:
    virtual ~ITutorialHooks() = default;
    virtual void StartState(int num) = 0;
};

// Whoever needs the squad's leader (the wave manager, where coins and enemies look for it).
class ISquadLeaderListener {
public:
    virtual ~ISquadLeaderListener() = default;
    virtual void SetPlayerBot(PlayerBot& leader) = 0;
};

// Registers `player` (a component implementing Role) as the scene's player of Role; false, with
// nothing changed, when another live component plays it already.
template <class Role, class C>
bool RegisterRole(C& player) {
    static_assert(std::is_base_of_v<Role, C>, "the component must implement the role");
    return Engine::Current().RegisterInstance(typeid(Role), player);
}

// The scene's player of Role, or null.
template <class Role>
Role* FindRole() {
    if (!Engine::HasCurrent()) return nullptr;
    return dynamic_cast<Role*>(Engine::Current().FindInstance(typeid(Role)));
}

}  // namespace boltsquad

namespace boltsquad {

class MainModel;

// The progress record the fighters edit (merges remove the absorbed fighter's entry), or null
// when no record is loaded.
MainModel* CurrentProgressRecord();

}  // namespace boltsquad
