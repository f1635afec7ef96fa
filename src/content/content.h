#pragma once
// Authoring: registers every template and every scene of the game. Call once at start-up
// (the app and tests that play the game scene do).
namespace boltsquad {

constexpr int GameSceneIndex = 0;
inline constexpr const char* GameSceneName = "Game";

void RegisterContent();

}  // namespace boltsquad
