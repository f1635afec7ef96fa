/*
 * Holds the table of side scenes that registration and the dump both walk. RegisterSideScenes
 * calls each entry's function in table order, and SceneSections picks the entry whose enum name
 * equals the active scene's name. The sections are read at the moment of the call, from the engine
 * passed in.
 */
#include "modes/side_scenes.h"

#include "engine/core/engine.h"
#include "modes/collect_scene.h"
#include "modes/curves_scene.h"
#include "modes/menu_scene.h"
#include "modes/puzzle_scene.h"
#include "modes/shop_scene.h"

namespace boltsquad {

namespace {

// The entries below keep only spans over these arrays, so the arrays need static storage, as they
// have at namespace scope.
constexpr SceneSection MenuSections[] = {{"menu", MenuDump}};
constexpr SceneSection CurvesSections[] = {{"curves", CurvesDump}};
constexpr SceneSection PuzzleSections[] = {{"puzzle", PuzzleDump}};
constexpr SceneSection ShopSections[] = {{"shop", ShopDump}};
constexpr SceneSection CollectSections[] = {{"collect", CollectDump}, {"input", CollectInputDump}};

// The menu's own entry has a null Button, which code that walks the table must check before using
// it as a string.
constexpr SideScene Scenes[] = {
    {SceneName::Menu, nullptr, "Menu", "", RegisterMenuScene, MenuSections},
    {SceneName::Curves, "OpenCurves", "Curves", "Bezier paths, their followers and trails",
     RegisterCurvesScene, CurvesSections},
    {SceneName::Puzzle, "OpenPuzzle", "Puzzle", "Put the squad's picture back together", RegisterPuzzleScene,
     PuzzleSections},
    {SceneName::Shop, "OpenShop", "Shop", "Place and turn furniture on a floor", RegisterShopScene,
     ShopSections},
    {SceneName::Collect, "OpenCollect", "Collect", "Carry the goods to the ring in time",
     RegisterCollectScene, CollectSections},
};

}  // namespace

std::span<const SideScene> SideScenes() { return Scenes; }

void RegisterSideScenes() {
    for (const SideScene& scene : Scenes) scene.Register();
}

std::vector<std::pair<std::string, nlohmann::ordered_json>> SceneSections(Engine& engine) {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> sections;
    const std::string running = engine.ActiveSceneName();
    for (const SideScene& scene : Scenes) {
        // A running scene that is not in the table matches nothing and gives an empty list;
        // "Collect" gives "collect", then "input".
        if (EnumName(scene.Scene) != running) continue;
        for (const SceneSection& section : scene.Sections)
            sections.emplace_back(section.Key, section.Read(engine));
    }
    return sections;
}

}  // namespace boltsquad
