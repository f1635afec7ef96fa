#pragma once
// The "Shop" scene loaded in an engine of its own, played with the mouse through the engine's
// input at screen points: the panel's entries, the floor's cells (projected through the camera)
// and the interface's buttons.
#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "modes/shop_director.h"
#include "modes/shop_scene.h"
#include "modes/shop_scroll_panel.h"
#include "modes/shop_scroll_panel_item.h"
#include "modes/shop_swipe_screen.h"
#include "squad/next_grid.h"
#include "squad/placeables_system.h"

namespace boltsquad::testing {

inline constexpr float ShopDt = 1.0f / 60;

class ShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        ASSERT_TRUE(engine.LoadScene(ShopSceneName));
        Frames(2);
        controller = Find("PlaceablesSystem")->GetComponent<PlaceablesSystem>();
        grid = Find("Grid")->GetComponent<NextGrid>();
        swipe = Find("SwipeArea")->GetComponent<SwipeScreen>();
        panel = Find("ShopPanel")->GetComponent<ScrollPanel>();
        ASSERT_TRUE(controller && grid && swipe && panel);
    }

    SceneObject* Find(const char* name) { return engine.Scene().FindByName(name); }
    void Frames(int n) { engine.StepFrames(n, ShopDt); }
    InputSystem& input() { return engine.System<InputSystem>(); }

    glm::vec2 WidgetPoint(const char* name) {
        SceneObject* widget = Find(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? widget->GetComponent<UiRect>()->ScreenRect().Center() : glm::vec2(0);
    }
    glm::vec2 EntryPoint(int index) { return WidgetPoint(("ShopItem" + std::to_string(index)).c_str()); }
    glm::vec2 CellPoint(int i, int k) {
        const GridPlace* cell = grid->PlaceAt(PlaceID(i, 0, k));
        EXPECT_NE(cell, nullptr);
        return glm::vec2(Camera::Main(engine)->WorldToScreenPoint(cell->Object().Position()));
    }

    void Press(glm::vec2 at) {
        input().SetPointer(at);
        input().PressPrimary();
        Frames(1);
    }
    void MoveTo(glm::vec2 to, int steps = 8) {
        const glm::vec2 from = input().PointerPosition();
        for (int i = 1; i <= steps; ++i) {
            input().SetPointer(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Frames(2);  // the contacts catch up
    }
    void Release() {
        input().ReleasePrimary();
        Frames(2);
    }
    // Pulls entry `index` out of the panel and lets it go at `to`.
    void PullTo(int index, glm::vec2 to) {
        Press(EntryPoint(index));
        MoveTo(to);
        Release();
    }
    void Click(const char* widget) {
        Press(WidgetPoint(widget));
        Release();
    }
    void Key(const char* name) {
        input().KeyDown(name);
        input().KeyUp(name);
        Frames(2);
    }
    nlohmann::ordered_json Dump() { return ShopDump(engine); }
    // The objects under the furniture's parent, destroyed or not yet.
    int FurnitureCount() {
        int n = 0;
        for (SceneObject* child : Find("Furniture")->Children()) n += child->IsDestroyPending() ? 0 : 1;
        return n;
    }

    LogCapture log;
    Engine engine;
    PlaceablesSystem* controller = nullptr;
    NextGrid* grid = nullptr;
    SwipeScreen* swipe = nullptr;
    ScrollPanel* panel = nullptr;
};

}  // namespace boltsquad::testing
