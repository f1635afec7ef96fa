/*
 * Cross-checks the squad's three descriptions of itself, the roster's members, the grid's cells
 * and the progress record, and returns a line of text per disagreement. CurrentSquadParts gathers
 * the live objects, ValidateSquad compares them without changing them, and SquadValidation joins
 * the two at the end of a frame. Within the check the member loop must run first: it fills the two
 * pointer lists that the cell pass and the record pass then search. Violations go to the
 * OnViolation callback when one is set; otherwise they are logged and the process aborts.
 */
#include "squad/squad_validator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "combat/player_bot.h"
#include "engine/core/log.h"
#include "progress/main_model.h"
#include "progress/save_load_system.h"
#include "squad/bots_parent.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/placeables_system.h"

namespace boltsquad {
namespace {

// World positions are read back through two parents' placements.
constexpr float PositionTolerance = 1e-3f;

// Works for a fighter without a record too, so the member loop can name one before it has checked
// BotModel.
std::string Who(const PlayerBot& bot) {
    return "fighter " + (bot.BotModel ? FighterIdText(bot.BotModel->ID) : std::string("without a record")) +
           " (" + bot.Object().Name() + ")";
}

std::string PointText(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return text;
}

// A linear search, used for the held objects only; CurrentSquadParts lists at most two of them.
template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Without a roster: every occupied cell and the placeable in it name each other.
void CheckCellsAlone(const NextGrid& grid, std::vector<std::string>& out) {
    for (const auto& plane : grid.GridPointPositions())
        for (const auto& row : plane)
            for (const auto& handle : row) {
                const GridPlace* cell = handle.Get();
                // An occupied cell that names no placeable is passed over: only the roster's
                // fallen records could tell whether that is legitimate.
                if (!cell || cell->Empty() || !cell->Placeable()) continue;
                if (cell->Placeable()->GetGridPlace() != cell)
                    out.push_back("cell " + PlaceText(cell->PlaceID) +
                                  " holds an object that names another cell");
            }
}

}  // namespace

// Any of the three pointers may come back null; ValidateSquad tests them and skips the checks that
// need the absent one.
SquadParts CurrentSquadParts(Engine& engine) {
    SquadParts parts;
    parts.Grid = InstanceOf<NextGrid>(engine);
    parts.Roster = InstanceOf<BotsParent>(engine);
    parts.Record = CurrentProgressRecord(engine);
    if (parts.Grid && parts.Grid->OnDragPlaceable()) parts.Held.push_back(parts.Grid->OnDragPlaceable());
    // The controller selects a fighter at the press, before the grid's drag begins, so both are
    // asked. Once the drag runs the same object may be listed twice, which does no harm to a
    // search.
    if (PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(engine);
        controller && controller->SelectedPlaceable())
        parts.Held.push_back(controller->SelectedPlaceable());
    return parts;
}

std::vector<std::string> ValidateSquad(const SquadParts& parts) {
    SquadCheckLists lists;
    return ValidateSquad(parts, lists);
}

std::vector<std::string> ValidateSquad(const SquadParts& parts, SquadCheckLists& lists) {
    std::vector<std::string> out;
    const NextGrid* grid = parts.Grid;
    // A grid whose cells are not built yet counts as no grid; otherwise fighters would be reported
    // as standing on no cell.
    const bool cellsBuilt = grid && !grid->GridPointPositions().empty();
    const BotsParent* roster = parts.Roster;
    const MainModel* record = parts.Record;
    if (!roster) {
        if (cellsBuilt) CheckCellsAlone(*grid, out);
        return out;
    }
    const auto& members = roster->PlayerBots();
    const auto& fallen = roster->FallenRecords();

    // Once the leader has fallen the battle is lost; the next load rebuilds the squad.
    if (!members.empty() && (!members.front() || (members.front()->IsLeader() && members.front()->Died())))
        return out;
    // A fallen leader may have left the member list already, so the fallen records are searched as
    // well.
    if (std::any_of(fallen.begin(), fallen.end(), [](const auto& r) { return r && r->IsLeader(); }))
        return out;

    // ---- One leader, listed first in the squad and in the record.
    for (std::size_t n = 1; n < members.size(); ++n)
        if (const PlayerBot* bot = members[n].Get(); bot && bot->IsLeader())
            out.push_back(Who(*bot) + " is a leader but member " + std::to_string(n) +
                          " of the squad; only the first member may lead");
    if (record) {
        int leaders = 0;
        for (const auto& entry : record->BotModels)
            if (entry.Value && entry.Value->IsLeader()) ++leaders;
        if (leaders > 1) out.push_back("the progress record holds " + std::to_string(leaders) + " leaders");
        if (leaders > 0) {
            // A leader was counted, so the record has at least one entry and index 0 exists. A
            // single leader stored as the third entry passes the count above but is reported here.
            const BotModel* firstEntry = record->BotModels.At(0).Value.get();
            if (!firstEntry || !firstEntry->IsLeader())
                out.push_back("the leader's record is not the first entry of the progress record");
            const PlayerBot* first = members.empty() ? nullptr : members.front().Get();
            if (!first || !first->IsLeader())
                out.push_back(
                    "the progress record holds a leader, but the squad's first member is not a leader");
        }
    }

    // ---- Every standing fighter: its record, its cell, its place on the cell.
    // Sorted lists, so that the checks below stay n log n in the fighters (a save may hold
    // thousands); the caller keeps them, so that a check every frame allocates nothing.
    std::vector<const void*>& standingPlaceables = lists.Placeables;
    std::vector<const void*>& accountedRecords = lists.Records;
    standingPlaceables.clear();
    accountedRecords.clear();
    // Binary search needs a sorted list, so each list is sorted after its last push and before its
    // first lookup.
    auto holds = [](const std::vector<const void*>& sorted, const void* p) {
        return std::binary_search(sorted.begin(), sorted.end(), p);
    };
    for (std::size_t n = 0; n < members.size(); ++n) {
        const PlayerBot* bot = members[n].Get();
        if (!bot) {
            out.push_back("member " + std::to_string(n) + " of the squad is gone but still listed");
            continue;
        }
        if (bot->Died() || bot->Object().IsDestroyPending()) {
            out.push_back(Who(*bot) + " has fallen but is still listed in the squad");
            continue;
        }
        const PlaceableObject* placeable = bot->Placeable();
        // A member dropped here never reaches the lists, so the cell it occupies may be reported
        // again by the cell pass: one fault can give several lines.
        if (!bot->BotModel || !placeable) {
            out.push_back(Who(*bot) + (placeable ? " has no record" : " has no placeable"));
            continue;
        }
        const BotModel& own = *bot->BotModel;
        standingPlaceables.push_back(placeable);
        accountedRecords.push_back(&own);
        if (record) {
            const auto* entry = record->BotModels.Find(own.ID);
            // Compares addresses, not contents: an equal copy under the same ID is still a
            // violation, because changes to one would not reach the other.
            if (!entry || entry->get() != &own)
                out.push_back(Who(*bot) + (entry ? "'s record is not the progress record's entry under its ID"
                                                 : " is missing from the progress record"));
        }
        // Comes after the two pushes, so that the record pass still knows this fighter when there
        // are no cells to check.
        if (!cellsBuilt) continue;
        const GridPlace* cell = placeable->GetGridPlace();
        if (!cell) {
            out.push_back(Who(*bot) + " stands on no cell; its record names " + PlaceText(own.Place));
            continue;
        }
        const std::string at = "cell " + PlaceText(cell->PlaceID);
        if (grid->PlaceAt(cell->PlaceID) != cell)
            out.push_back(Who(*bot) + "'s " + at + " is not a cell of the grid");
        if (cell->Empty()) out.push_back(Who(*bot) + " stands on " + at + ", which is marked free");
        if (cell->Placeable() != placeable)
            out.push_back(Who(*bot) + " stands on " + at + ", which names another occupant");
        if (!(cell->PlaceID == own.Place))
            out.push_back(Who(*bot) + " stands on " + at + " but its record names " + PlaceText(own.Place));
        // Being held or in battle excuses only the distance from the cell; the occupancy checks
        // above still apply. For the others an offset of 0.0005 passes and one of 0.002 is
        // reported.
        const bool held = Holds(parts.Held, placeable);
        const glm::vec3 position = placeable->Object().Position();
        const glm::vec3 cellPosition = cell->Object().Position();
        if (!held && !bot->InBattle() && glm::distance(position, cellPosition) > PositionTolerance)
            out.push_back(Who(*bot) + " is at " + PointText(position) + ", off its " + at + " at " +
                          PointText(cellPosition));
    }

    std::sort(standingPlaceables.begin(), standingPlaceables.end());

    // ---- A cell is occupied exactly when a standing fighter, or one fallen in this battle, is on it.
    if (cellsBuilt)
        for (const auto& plane : grid->GridPointPositions())
            for (const auto& row : plane)
                for (const auto& handle : row) {
                    const GridPlace* cell = handle.Get();
                    if (!cell || cell->Empty()) continue;
                    const PlaceableObject* occupant = cell->Placeable();
                    const std::string at = "cell " + PlaceText(cell->PlaceID);
                    if (occupant && holds(standingPlaceables, occupant)) {
                        // Catches what the member loop cannot see. If cells A and B both name a
                        // fighter whose own cell is B, the loop finds B in order, and only this
                        // pass reports A.
                        if (occupant->GetGridPlace() != cell)
                            out.push_back(at + " is occupied by a fighter that stands on another cell");
                        continue;
                    }
                    // A fallen fighter's cell may stay occupied, and is matched through the Place
                    // in its record, so no live placeable is needed.
                    const bool fallenHere = std::any_of(fallen.begin(), fallen.end(), [&](const auto& r) {
                        return r && r->Place == cell->PlaceID;
                    });
                    if (!fallenHere)
                        out.push_back(at + " is occupied, but no fighter of the squad stands on it");
                }

    // ---- The record holds the squad, the fallen and the unplaced, nothing else.
    if (record) {
        // Standing members' records are already listed. With two standing, one fallen and one
        // unplaced, a record of four entries passes, and a fifth entry is reported.
        for (const auto& r : fallen) accountedRecords.push_back(r.get());
        for (const auto& r : roster->UnplacedRecords()) accountedRecords.push_back(r.get());
        std::sort(accountedRecords.begin(), accountedRecords.end());
    }
    if (record)
        for (const auto& entry : record->BotModels) {
            const BotModel* r = entry.Value.get();
            if (!r || holds(accountedRecords, r)) continue;
            out.push_back("fighter " + FighterIdText(entry.Key) +
                          " is in the progress record but not in the squad");
        }
    return out;
}

void SquadValidation::OnFrameEnd() {
    // The lists are a member, so their capacity carries over from frame to frame.
    const std::vector<std::string> violations = ValidateSquad(CurrentSquadParts(_engine), _lists);
    if (violations.empty()) return;
    if (OnViolation) {
        // With a callback set the program keeps running, and a lasting violation is passed on
        // again at the next check.
        OnViolation(violations);
        return;
    }
    std::string text =
        "Squad invariant broken after frame " + std::to_string(Time::FrameCount(_engine)) + ":";
    for (const auto& v : violations) text += "\n  " + v;
    Log::Warning(text);
    // Written before the abort, which runs no destructors and need not flush buffered streams.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

void RegisterSquadValidation(Engine& engine) {
    // The flag is a compile-time constant: when it is false this call does nothing, and no
    // run-time setting can turn the check on.
    if constexpr (SquadValidationBuilt) engine.System<SquadValidation>();
}

}  // namespace boltsquad
