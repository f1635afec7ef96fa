#pragma once
// What the tools that look at a running game after every frame read of it (the random-play
// checker): each reading is cheap, unlike a whole snapshot, and none reaches into a game folder
// from the app. The squad's own check hands its violations to the tool instead of aborting.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "progress/main_model.h"

namespace boltsquad {

class Engine;

// The progress record of the game's store once the store has loaded it; null before the load or
// without a store.
const MainModel* LoadedRecord(Engine& engine);

// Where the game's save file is, in its data folder.
std::filesystem::path SaveFilePath(Engine& engine);
// The record the game's save file holds, as written (a new record without a file); throws
// std::runtime_error saying why it cannot be read.
MainModel SavedRecord(Engine& engine);

// The money counter's money and the text of its label (none without a label); none without a
// counter.
struct MoneyReading {
    int Money = 0;
    std::optional<std::string> Label;
};
std::optional<MoneyReading> ReadMoneyCounter(Engine& engine);

// A fighter's drag now: the record entry held and what the drop preview shows the player (the
// marker: "home" for none, "cell", "merge" or "refused") with the cell it marks; none while no
// fighter is held.
struct DragReading {
    double FighterId = 0;
    std::string Preview;
    std::optional<PlaceID> Cell;
    glm::vec2 Pointer{0};  // where the pointer holds it, in screen pixels
};
std::optional<DragReading> ReadDrag(Engine& engine);

// The squad's check after every frame reports its violations to `handler` instead of aborting.
void OnSquadViolation(Engine& engine, std::function<void(const std::vector<std::string>&)> handler);

}  // namespace boltsquad
