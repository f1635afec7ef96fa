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

// Validates everything before building the record: field types, ranges (money 0 or more,
// level 1 to MaxGameLevel, fighter levels 0 or more (0: never merged), cells of non-negative
// indices), unique ids and cells, rank and weapon names, and one leader listed first. Throws
// std::invalid_argument naming the field, e.g. "fighters[2].weapon: unknown weapon \"rocket\"".
MainModel MainModelFromJson(const nlohmann::ordered_json& json);

}  // namespace boltsquad
