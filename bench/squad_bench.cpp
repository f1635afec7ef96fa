#include <benchmark/benchmark.h>

#include "content/content.h"
#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "progress/main_model_file.h"
#include "squad/next_grid.h"

namespace boltsquad {
namespace {

// One nearest-cell search on the default 5 × 5 × 3 grid: every cell is visited in every frame of
// a drag, so this bounds the grid's share of a dragging frame.
void BM_NearestCellSearch75Cells(benchmark::State& state) {
    Engine engine;
    RegisterContent();  // the cell template
    SceneObject& gridObject = CreateObject(engine, "NextGrid");
    NextGrid& grid = gridObject.AddComponent<NextGrid>();
    grid.SetGridPlaceTemplate(Resources::Load("Grid/GridPlace"));
    {
        LogCapture quiet;
        engine.Step(1.0f / 60);
    }
    float x = 0;
    int n = 0;
    for (auto _ : state) {
        x = x > 4 ? 0 : x + 0.37f;
        if (++n % 4096 == 0) Haptics::ClearRecorded(engine);  // every new cell records a tick
        benchmark::DoNotOptimize(grid.FindNearestPoint({x, 0.2f, 1.1f}));
    }
}
BENCHMARK(BM_NearestCellSearch75Cells)->Unit(benchmark::kMicrosecond);

// A whole frame of the game scene while the leader is dragged across the grid.
void BM_GameSceneFrameWhileDragging(benchmark::State& state) {
    LogCapture quiet;
    GameSession game({.Seed = 5, .Folder = std::filesystem::temp_directory_path() / "boltsquad_squad_bench"});
    Engine& engine = game.GameEngine();
    game.Start();
    engine.StepFrames(10);
    NextGrid* grid = InstanceOf<NextGrid>(engine);
    Camera* camera = Camera::Main(engine);
    if (!grid || !camera || !grid->PlaceAt({1, 0, 0})) {
        state.SkipWithError("no grid");
        return;
    }
    auto& input = Input::System(engine);
    input.SetPointer(glm::vec2(camera->WorldToScreenPoint(grid->PlaceAt({1, 0, 0})->Object().Position())));
    input.PressPrimary();
    engine.Step(1.0f / 60);
    int n = 0;
    for (auto _ : state) {
        const PlaceID cell(n % 5, 0, (n / 5) % 3);
        ++n;
        input.SetPointer(glm::vec2(camera->WorldToScreenPoint(grid->PlaceAt(cell)->Object().Position())));
        engine.Step(1.0f / 60);
    }
}
BENCHMARK(BM_GameSceneFrameWhileDragging)->Unit(benchmark::kMicrosecond);

// A frame of the game scene with a save of 20,000 fighters (15 placed, the rest kept unplaced),
// the squad's check after the frame included. Target: under 1 ms, as the check is linear in the
// fighters (it was quadratic: 25 ms).
void BM_GameSceneFrameWith20000SavedFighters(benchmark::State& state) {
    LogCapture quiet;
    const auto folder = std::filesystem::temp_directory_path() / "boltsquad_squad_bench_large";
    std::filesystem::create_directories(folder);
    MainModel record;
    record.FirstStart = false;
    record.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0));
    for (int n = 2; n <= 20000; ++n)
        record.BotModels.Add(n, std::make_shared<BotModel>(n, BotRang::slave, WeaponID::laser,
                                                           PlaceID(n % 5, 0, (n / 5) % 3), 0));
    Data<MainModel>::SaveData(folder, record);
    GameSession game({.Seed = 5, .Folder = folder});
    Engine& engine = game.GameEngine();
    game.Start();
    engine.StepFrames(10);
    for (auto _ : state) engine.Step(1.0f / 60);
    Data<MainModel>::DeleteData(folder);
}
BENCHMARK(BM_GameSceneFrameWith20000SavedFighters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
