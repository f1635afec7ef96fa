#pragma once
// Scenes that are loaded by name: the value's name is the scene's name ("Game", "Menu", "Curves",
// "Collect").
#include <cstdint>

#include "core/enum_names.h"
#include "engine/core/engine.h"

namespace boltsquad {

enum class SceneName : std::int32_t {
    StartScene = 0,
    Menu = 1,
    Game = 2,
    Curves = 3,
    Puzzle = 4,
    Shop = 5,
    Collect = 6
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::SceneName, {boltsquad::SceneName::StartScene, "StartScene"},
                     {boltsquad::SceneName::Menu, "Menu"}, {boltsquad::SceneName::Game, "Game"},
                     {boltsquad::SceneName::Curves, "Curves"}, {boltsquad::SceneName::Puzzle, "Puzzle"},
                     {boltsquad::SceneName::Shop, "Shop"}, {boltsquad::SceneName::Collect, "Collect"});

namespace boltsquad {

// Loads the scene registered under the value's name (see Engine::LoadScene).
inline bool LoadScene(Engine& engine, SceneName scene, bool nextFrame = false) {
    return engine.LoadScene(EnumName(scene), nextFrame);
}

}  // namespace boltsquad
