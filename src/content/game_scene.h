#pragma once
#include <string>

namespace boltsquad {

class Engine;

// Registers the templates that the game scene copies (fighters, bullets, cells, levels).
void RegisterGameTemplates();
#include <string>
// One line about the game's state for the headless run's summary (money, level, squad), or empty.
std::string DescribeGameState(Engine& engine);
// Builds the game scene: camera, light, progress store, money, level loader, grid, squad, HUD.
void BuildGameScene(Engine& engine);

}  // namespace boltsquad
