#pragma once
// The roles that combat calls out to: the squad list, the wave manager (which hears of the
// leader) and the stage label of the main screen; and the battle
// camera's, which the squad calls and combat plays. Their players register with RegisterRole
// (core/roles.h); when nobody plays a role the call is skipped, so fighters, enemies and the
// squad work (and are tested) on their own.
#include "core/roles.h"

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

// Whoever needs the squad's leader: the wave manager (EnemyBotsManager), where coins and
// enemies look for it.
class ISquadLeaderListener {
public:
    virtual ~ISquadLeaderListener() = default;
    virtual void SetPlayerBot(PlayerBot& leader) = 0;
};

// The stage label of the main screen, which the wave manager keeps up to date.
class IStageLabel {
public:
    virtual ~IStageLabel() = default;
    // Shows the running stage.
    virtual void SetStage(int stage) = 0;
    // The closing stage has no number: the label goes.
    virtual void HideStage() = 0;
};

// The battle camera, which follows the squad sideways by a share of its place. The squad roster
// asks it where to steer and CameraController (combat) plays it, so it is declared here, in the
// lower of the two.
class ISquadCamera {
public:
    virtual ~ISquadCamera() = default;
    // The camera's sideways place now.
    virtual float PositionX() const = 0;
    // Whether the camera stands in the battle view: until then (its flight) a point under the
    // pointer is not where the player will see it.
    virtual bool InBattleView() const { return true; }
    // Where the squad must stand sideways so that, once the camera has followed it, the squad is
    // `beside` units right of the camera's middle: under a pointer that stays where it is.
    virtual float SquadXSeenBeside(float beside) const { return PositionX() + beside; }
};

}  // namespace boltsquad
