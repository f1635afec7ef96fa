#pragma once
// The JSON form of the progress record, used by the save tools to show, back up and restore it:
//   {"firstStart": false, "money": 450, "moneyChanged": true, "level": 2,
//    "fighters": [{"id": 1.0, "rank": "master", "weapon": "machinegun", "cell": [1, 0, 0], "level": 2}, ...]}
// Fighters are listed in the record's order, the leader first.
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "progress/main_model.h"

namespace boltsquad {

nlohmann::ordered_json MainModelToJson(const MainModel& model);

// Validates everything before building the record, refusing only what the game could not load:
// field types (numbers of 32 bits where the record holds them, finite ids), rank and weapon
// names, unique ids and cells, and a leader among the fighters. Values the game loads and brings
// into range (a level above the last, a second leader, a cell outside the grid) are kept as they
// are, so that an exported save comes back unchanged. Throws std::invalid_argument naming the
// field, e.g. "fighters[2].weapon: unknown weapon \"rocket\"".
MainModel MainModelFromJson(const nlohmann::ordered_json& json);

}  // namespace boltsquad
