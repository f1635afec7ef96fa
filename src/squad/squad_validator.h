#pragma once
// The squad's invariant, checked between frames. With the build option BOLTSQUAD_VALIDATE (on in
// the developer presets, so in the tests and the sanitizer build) the grid and the roster
// register SquadValidation with the engine when they are created, and it checks after every
// frame, stopping the program at the first violation.
//
// A standing fighter is a roster member that has not died. Between frames:
// - Leader: no member but the first is the leader; when the progress record holds a leader,
//   the first member is that leader and its record is the first entry of BotModels. (A squad
//   has no leader only before a fresh game's first-fighter step, or when a damaged save had none.)
// - Cells: each standing fighter's placeable occupies a cell of the grid that names it back,
//   and that cell is the record's Place. An occupied cell holds a standing fighter, or a fallen
//   one (sacrificed in this battle: it keeps its cell until the scene ends).
// - Positions: a standing fighter stands on its cell, unless it is held (during a drag it
//   follows the pointer) or in battle (it runs with the squad).
// - Record: each standing fighter's record is the very entry under its ID in BotModels, and
//   every entry is a standing fighter's, a fallen fighter's or an unplaced saved fighter's
//   (BotsParent::FallenRecords and UnplacedRecords).
// Once the leader has fallen the battle is lost and nothing more is checked: the squad is
// hidden and the next scene load rebuilds it. Without a roster only the cells are checked
// against their placeables; before the grid has built its cells, only the roster and the record.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace boltsquad {

class BotsParent;
class MainModel;
class NextGrid;
class PlaceableObject;

#ifdef BOLTSQUAD_VALIDATE
inline constexpr bool SquadValidationBuilt = true;
#else
inline constexpr bool SquadValidationBuilt = false;
#endif

// What the check reads; any part may be missing.
struct SquadParts {
    const NextGrid* Grid = nullptr;
    const BotsParent* Roster = nullptr;
    const MainModel* Record = nullptr;
    // The objects being dragged (the grid's and the placement controller's).
    std::vector<const PlaceableObject*> Held;
};

// The parts of the engine's scene.
SquadParts CurrentSquadParts(Engine& engine);

// The lists the check fills and reads; a caller that checks every frame keeps them.
struct SquadCheckLists {
    std::vector<const void*> Placeables;
    std::vector<const void*> Records;
};

// One line per violation; empty when the invariant holds.
std::vector<std::string> ValidateSquad(const SquadParts& parts);
std::vector<std::string> ValidateSquad(const SquadParts& parts, SquadCheckLists& lists);
inline std::vector<std::string> ValidateSquad(Engine& engine) {
    return ValidateSquad(CurrentSquadParts(engine));
}

// The check after every frame (after destruction and scene loads, so the frame's changes are done).
class SquadValidation : public EngineSystem {
public:
    explicit SquadValidation(Engine& engine) : _engine(engine) {}
    // Runs after the other systems' frame ends.
    int Order() const override { return 1000; }
    void OnFrameEnd() override;

    // Called with the violations of a frame. By default they are logged, written to standard
    // error (which tests may have silenced for the log) and the program aborts.
    std::function<void(const std::vector<std::string>&)> OnViolation;

private:
    Engine& _engine;
    SquadCheckLists _lists;
};

// Registers the check with the engine, once; a no-op unless SquadValidationBuilt.
void RegisterSquadValidation(Engine& engine);

}  // namespace boltsquad
