#pragma once
// The "Curves" scene: every curve tool moving at once. A spline of three curves drawn by a
// static line with three path followers on it (once, in a loop, back and forth) and a crawler
// that turns along it; a curve follower on a single curve; and three trails, one per erase
// mode, restarted every few seconds and by the keys 1, 2 and 3. Labels on a screen canvas name
// what each piece shows.
#include <nlohmann/json.hpp>

namespace boltsquad {

class Engine;

inline constexpr int CurvesSceneIndex = 2;
inline constexpr const char* CurvesSceneName = "Curves";

void BuildCurvesScene(Engine& engine);
// Registers the scene under its build index and name; the content's registration calls it.
void RegisterCurvesScene();

// The scene's state for a dump: {"followers": [...], "trails": [...]}. Each follower has its
// "name", "kind", "progress", "mode" and "goingForward" (where its kind has them; the curve
// follower has "finished" instead) and its world "position"; each trail its "name", "mode",
// "progress", "points" and "startAlpha". Null when the scene is not loaded.
nlohmann::ordered_json CurvesDump(Engine& engine);

}  // namespace boltsquad
