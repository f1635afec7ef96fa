#pragma once
// The "Menu" scene: one big button per mode, "PlayGame" for the squad game first and then one for
// each side scene ("OpenCurves", "OpenPuzzle", ... from the side scenes' entries), each with its
// label and a line about it. The squad game's settings lead here, every side scene's "BackButton"
// and Escape lead back here, and Escape here plays the squad game.
#include <nlohmann/json.hpp>

namespace boltsquad {

class Engine;

inline constexpr int MenuSceneIndex = 1;
inline constexpr const char* MenuSceneName = "Menu";
inline constexpr const char* PlayGameButtonName = "PlayGame";

void BuildMenuScene(Engine& engine);
// Registers the scene under its build index and name.
void RegisterMenuScene();

// The menu's state for a dump: {"buttons": [the buttons' names, in the menu's order], "columns"
// (how many columns they stand in for the screen's shape)}. Null when the scene is not loaded.
nlohmann::ordered_json MenuDump(Engine& engine);

}  // namespace boltsquad
