// The window's list of canvases to draw.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/ui_canvas.h"

namespace boltsquad {
namespace {

TEST(CanvasList, ListsEnabledCanvasesInTheOrderTheyWereEnabled) {
    Engine engine;
    Canvas& first = CreateObject(engine, "First").AddComponent<Canvas>();
    Canvas& second = CreateObject(engine, "Second").AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    Canvas& third = CreateObject(engine, "Third").AddComponent<Canvas>();
    const CanvasList& list = engine.System<CanvasList>();
    EXPECT_EQ(list.Canvases(), (std::vector<Canvas*>{&first, &second, &third}));

    // Deactivating an object takes its canvas off the list at once. Reactivating adds it at the
    // end, so second comes back behind third: the order follows the latest enabling, not creation.
    second.Object().SetActive(false);
    EXPECT_EQ(list.Canvases(), (std::vector<Canvas*>{&first, &third}));
    second.Object().SetActive(true);
    EXPECT_EQ(list.Canvases(), (std::vector<Canvas*>{&first, &third, &second}));

    // After this step the first canvas is gone, so its reference is not used again; the other two
    // keep their order.
    Destroy(first.Object());
    engine.Step(1.0f / 60);
    EXPECT_EQ(list.Canvases(), (std::vector<Canvas*>{&third, &second}));
}

}  // namespace
}  // namespace boltsquad
