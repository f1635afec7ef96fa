#include <benchmark/benchmark.h>

#include "content/content.h"
#include "content/game_session.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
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

}  // namespace
}  // namespace boltsquad
