#pragma once
// The scenes beside the squad game, one entry each (side_scenes.cpp): the scene's name, the menu's
// button that opens it with its label and a line about it, its registration, and the sections it
// adds to a script's dump while it runs. A new scene is one more entry: the menu shows its button,
// the command line opens it by name and the dump reads its sections, with nothing else to edit.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/scene_name.h"

namespace boltsquad {

class Engine;

// A section of the dump: its key and what it reads of the running scene (null when the scene is
// not there).
struct SceneSection {
    const char* Key;
    nlohmann::ordered_json (*Read)(Engine& engine);
};

struct SideScene {
    SceneName Scene;  // the scene's registered name is the value's name
    // The menu's button ("OpenCurves"); none for a scene the menu does not offer (the menu itself).
    const char* Button;
    const char* Title;    // the button's label
    const char* Caption;  // a line under it: what the scene shows
    // Registers the scene (and its templates) under its build index and name.
    void (*Register)();
    std::span<const SceneSection> Sections;
};

// Every scene beside the squad game, the menu first, then in the menu's order.
std::span<const SideScene> SideScenes();

// Registers each of them; the content's registration calls it once.
void RegisterSideScenes();

// The dump's sections of the scene that `engine` runs, in their order, each with its reading;
// none when the scene adds none.
std::vector<std::pair<std::string, nlohmann::ordered_json>> SceneSections(Engine& engine);

}  // namespace boltsquad
