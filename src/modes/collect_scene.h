#pragma once
// The "Collect" scene: a timed round of collecting. A courier walks a market field (W walks, A
// and D turn) where goods lie along three lanes, picks them up by walking into them, up to five
// on its back, and brings them to the market's delivery zone, where they move one by one onto
// its pile. Each delivered item scores 10 and fills the ring around the zone; a round ends when
// everything is delivered (the level-complete screen, the game paused) or when the clock runs out
// (the defeat screen). The screens' buttons play the round again or go on to the menu.
#include <nlohmann/json.hpp>

namespace boltsquad {

class Engine;

inline constexpr int CollectSceneIndex = 5;
inline constexpr const char* CollectSceneName = "Collect";

// The round's length in seconds, the character's _speed (about 4.3 units a second after its
// drag) and how many goods its back holds.
inline constexpr float CollectRoundSeconds = 60;
inline constexpr float CollectWalkSpeed = 250;
inline constexpr int CollectBackCapacity = 5;

void BuildCollectScene(Engine& engine);
// Registers the scene under its build index and name, and the goods' templates; the content's
// registration calls it.
void RegisterCollectScene();

// The round's state for a dump: {"score", "itemsLeft", "timeLeft", "screen": null | "defeat" |
// "complete", "timeScale", "carried": [kinds on the back, bottom up], "delivered", "character":
// {"position": [x, y, z], "facing": degrees from +z towards +x}, "ring": {"progress", "_Arc1"}}.
// Null when the scene is not loaded.
nlohmann::ordered_json CollectDump(Engine& engine);
// The character's input for a dump: {"move": [x, y], "performed": [action names]}, the Move
// action's value now and the actions performed since the previous call. Null when the scene is
// not loaded.
nlohmann::ordered_json CollectInputDump(Engine& engine);

}  // namespace boltsquad
