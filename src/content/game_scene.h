#pragma once
#include <string>

namespace boltsquad {

class Engine;
class SceneObject;

// Registers the templates that the game scene copies (fighters, bullets, cells, levels).
void RegisterGameTemplates();
// Builds the game scene: camera, light, progress store, money, level loader, grid, squad, HUD.
void BuildGameScene(Engine& engine);
// One line about the game's state for the headless run's summary (money, level, squad), or empty.
std::string DescribeGameState(Engine& engine);

// The pieces each subsystem contributes, each in a file of its own.
void RegisterProgressTemplates();               // progress_content.cpp: level layouts
void BuildProgressObjects(SceneObject& scene);  // progress_content.cpp: store, money, level loader, analytics
void RegisterFighterTemplates();                // fighter_templates.cpp: fighters, guns, bullets, effects

}  // namespace boltsquad
