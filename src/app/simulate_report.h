#pragma once
// What the balance simulator reports of its games: the table it prints, the JSON and the SVG
// chart it writes, and a game's record as JSON (also how an isolated worker hands it back).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/simulate.h"

namespace boltsquad {

nlohmann::json ToJson(const GameRecord& game);
GameRecord FromJson(const nlohmann::json& json);

// The printed table, the JSON and the SVG chart of a run's records.
std::string SimulationTable(const std::vector<GameRecord>& games, double wallSeconds, int jobs);
std::string SimulationJson(const std::vector<GameRecord>& games, double wallSeconds, int jobs);
std::string SimulationPlot(const std::vector<GameRecord>& games);

}  // namespace boltsquad
