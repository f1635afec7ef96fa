#pragma once
// Authoring: registers every template and every scene of the game, once in the process (the
// registries are then only read, by every game alike). GameSession calls it.
namespace boltsquad {

void RegisterContent();

}  // namespace boltsquad
