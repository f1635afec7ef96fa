/*
 * Each call looks the game's objects up afresh, so no reading is kept here between frames. A
 * missing object gives null or an empty optional, not an error. The loaded record comes from the
 * store in memory and the saved one is decoded from disk, so the two can differ while a change is
 * not yet written. OnSquadViolation reads nothing: it replaces the handler held by the squad's
 * check.
 */
#include "content/game_readings.h"

#include "combat/player_bot.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_text.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "squad/drag_feedback.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/squad_validator.h"

namespace boltsquad {

const MainModel* LoadedRecord(Engine& engine) {
    const SaveLoadSystem* store = SaveLoadSystem::Instance(engine);
    // The pointer leads into the store itself, so it shows later changes to Model and must not
    // outlive the store.
    return store && store->Loaded() ? &store->Model : nullptr;
}

std::filesystem::path SaveFilePath(Engine& engine) {
    return Data<MainModel>::FilePath(DataFolder::Path(engine));
}

MainModel SavedRecord(Engine& engine) {
    const std::filesystem::path path = SaveFilePath(engine);
    return std::filesystem::exists(path) ? DecodeMainModel(ReadWholeFile(path)) : MainModel();
}

std::optional<MoneyReading> ReadMoneyCounter(Engine& engine) {
    const Score* score = Score::Instance(engine);
    if (!score) return std::nullopt;
    MoneyReading reading{score->Money(), std::nullopt};
    if (const Text* label = score->ScoreText()) reading.Label = label->Value;
    return reading;
}

std::optional<DragReading> ReadDrag(Engine& engine) {
    const NextGrid* grid = InstanceOf<NextGrid>(engine);
    const PlaceableObject* held = grid ? grid->OnDragPlaceable() : nullptr;
    const PlayerBot* bot = held ? held->PlayerBot() : nullptr;
    // A bot found here means grid was found too, so the DropCell call below needs no null check of
    // its own.
    if (!bot || !bot->BotModel) return std::nullopt;
    DragReading reading{bot->BotModel->ID, "home", std::nullopt, Input::PointerPosition(engine)};
    const DragFeedback* feedback = InstanceOf<DragFeedback>(engine);
    // Without a feedback object the marker counts as Home, so Preview stays "home" and Cell stays
    // empty.
    const NextGrid::DropKind shown = feedback ? feedback->Shown() : NextGrid::DropKind::Home;
    switch (shown) {
        case NextGrid::DropKind::Home: break;
        case NextGrid::DropKind::Cell: reading.Preview = "cell"; break;
        case NextGrid::DropKind::Merge: reading.Preview = "merge"; break;
        case NextGrid::DropKind::Refused: reading.Preview = "refused"; break;
    }
    if (shown != NextGrid::DropKind::Home)
        if (const GridPlace* cell = grid->DropCell()) reading.Cell = cell->PlaceID;
    return reading;
}

void OnSquadViolation(Engine& engine, std::function<void(const std::vector<std::string>&)> handler) {
    engine.System<SquadValidation>().OnViolation = std::move(handler);
}

}  // namespace boltsquad
