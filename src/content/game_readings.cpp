#include "content/game_readings.h"

#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "squad/squad_validator.h"

namespace boltsquad {

const MainModel* LoadedRecord(Engine& engine) {
    const SaveLoadSystem* store = SaveLoadSystem::Instance(engine);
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

void OnSquadViolation(Engine& engine, std::function<void(const std::vector<std::string>&)> handler) {
    engine.System<SquadValidation>().OnViolation = std::move(handler);
}

}  // namespace boltsquad
