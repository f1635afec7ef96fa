#pragma once
// The "Puzzle" scene: a picture of the squad, drawn by the game's own art tool, cut into a 3 × 3
// board of numbered places and nine pieces dealt to shuffled spots of a panel below it. The
// player drags each piece onto its place; a wrong drop blinks the place under it and sends the
// piece home. "Complete" shows when all nine are in, with "Play again".
#include <nlohmann/json.hpp>

namespace boltsquad {

class Engine;

inline constexpr int PuzzleSceneIndex = 3;
inline constexpr const char* PuzzleSceneName = "Puzzle";
// The picture the pieces are cut from (a PNG of the asset folder).
inline constexpr const char* PuzzlePicturePath = "Sprites/ArtsForAsyncLoad/PuzzlePicture";

void BuildPuzzleScene(Engine& engine);
// Registers the scene under its build index and name; the content's registration calls it.
void RegisterPuzzleScene();

// The scene's state for a dump: {"pieces": [...], "places": [...], "complete"}. Each piece has
// its "id", "locked", "onDrag", world "position", "panelSpot" (the index of its spot on the
// panel) and "shown" (false while it hides after a wrong drop); each place its "id", world
// "position" and "blinking"; then "games", the games completed. Null when the scene is not loaded.
nlohmann::ordered_json PuzzleDump(Engine& engine);

}  // namespace boltsquad
