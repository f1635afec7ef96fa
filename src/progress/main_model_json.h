#pragma once
// The JSON form of the progress record, used by the save tools to show, back up and restore it:
//   {"firstStart": false, "money": 450, "moneyChanged": true, "level": 2,
//    "fighters": [{"id": 1.0, "rank": "master", "weapon": "machinegun", "cell": [1, 0, 0], "level": 2}, ...]}
// Fighters are listed in the record's order, the leader first. A fighter whose ID is not its key in
// the record's dictionary (a damaged save, which the game plays under the key) also has "key".
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "progress/main_model.h"

namespace boltsquad {

nlohmann::ordered_json MainModelToJson(const MainModel& model);

// Validates everything before building the record, refusing only what the game could not load:
// field types (numbers of 32 bits where the record holds them, finite ids and keys), rank and
// weapon names (or the number of a value without a name, as MainModelToJson writes it), and
// unique keys. Values the game loads and brings into range (a level above the last, no leader or
// a second one, a cell taken twice or outside the grid) are kept as they are, so that every
// exported save comes back unchanged. Linear in the fighters. Throws std::invalid_argument naming
// the field, e.g. "fighters[2].weapon: unknown weapon \"rocket\"".
MainModel MainModelFromJson(const nlohmann::ordered_json& json);

}  // namespace boltsquad
