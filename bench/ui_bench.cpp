#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

// 500 widget objects: 20 row panels, each with 12 buttons carrying a label, on a 1080 x 1920
// canvas; 740 pointer-target components (panel images, button images and buttons, labels, half
// of them raycast targets). Every point looked up lies over a row panel, most over a button.
void BM_HitTest500Widgets(benchmark::State& state) {
    Engine engine;
    Canvas& canvas = CreateObject(engine, "Canvas").AddComponent<Canvas>();
    for (int row = 0; row < 20; ++row) {
        SceneObject& panel = CreateObject("row", &canvas.Object());
        panel.AddComponent<UiRect>().Place({0.5f, 1}, {0, -48.0f - row * 96.0f}, {1080, 90});
        panel.AddComponent<Image>();
        for (int i = 0; i < 12; ++i) {
            SceneObject& button = CreateObject("button", &panel);
            button.AddComponent<UiRect>().Place({0, 0.5f}, {45.0f + i * 90.0f, 0}, {80, 80});
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            SceneObject& label = CreateObject("label", &button);
            label.AddComponent<UiRect>().Stretch();
            label.AddComponent<Text>("x").RaycastTarget = i % 2 == 0;
        }
    }
    EventSystem& events = engine.System<EventSystem>();
    engine.Step(1.0f / 60);
    if (events.RegisteredCount() != 740) state.SkipWithError("expected 740 pointer targets");

    std::vector<glm::vec2> points;
    for (int i = 0; i < 64; ++i) points.push_back({8.0f + (i * 37) % 520, 960 - 10.0f - (i * 53) % 950});
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.HitTest(points[next]));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_HitTest500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
