#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/content.h"
#include "content/game_snapshot.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "modes/menu_director.h"
#include "modes/menu_scene.h"
#include "modes/scene_exit.h"
#include "modes/side_scenes.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;

// An engine of its own over a data folder of its own, since the menu leads into the squad game.
class SideScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        DataFolder::Set(engine, _data.Path());
    }
    // Plays a script against the engine as it stands; answers the problems it met.
    std::vector<std::string> Play(const std::string& script) {
        ScriptRunner runner;
        const std::optional<ScriptError> error = runner.Parse(script);
        EXPECT_FALSE(error) << (error ? error->Text() : "");
        runner.Run(engine);
        return runner.Problems();
    }
    Json Dump() { return Json::parse(DumpGameState(TakeSnapshot(engine), {}, {})); }
    const SceneObject* Widget(const std::string& name) {
        for (const auto& object : engine.Scene().Objects())
            if (object->Name() == name && object->ActiveInHierarchy() && object->IsLive())
                return object.get();
        return nullptr;
    }

    testing::TemporaryDataFolder _data{"boltsquad-side-scenes"};
    LogCapture _log;
    Engine engine;
};

// The scenes the menu offers: the side scenes' entries that have a button.
std::vector<const SideScene*> Offered() {
    std::vector<const SideScene*> offered;
    for (const SideScene& scene : SideScenes())
        if (scene.Button) offered.push_back(&scene);
    return offered;
}

// Each scene opens by its name, says so in the dump, adds its sections there (each what the
// scene's own reading says, under a key of its own) and has its way back: "BackButton" and Escape
// lead to the menu, Escape in the menu to the squad game.
TEST_F(SideScenesTest, EverySceneOpensByNameDumpsItsSectionsAndLeadsBack) {
    // The squad game's keys: a scene's section must not stand in for one of them.
    const Json game = [&] {
        engine.LoadScene("Game");
        engine.StepFrames(10);
        return Dump();
    }();
    std::vector<std::string> keys;
    for (const auto& [key, value] : game.items()) keys.push_back(key);
    EXPECT_EQ(game["scene"], "Game");

    for (const SideScene& scene : SideScenes()) {
        const std::string name = EnumName(scene.Scene);
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.LoadScene(name));
        engine.StepFrames(3);
        EXPECT_EQ(engine.ActiveSceneName(), name);
        const Json dump = Dump();
        EXPECT_EQ(dump["scene"], name);
        ASSERT_FALSE(scene.Sections.empty());
        for (const SceneSection& section : scene.Sections) {
            EXPECT_EQ(std::count(keys.begin(), keys.end(), section.Key), 0) << section.Key;
            keys.push_back(section.Key);
            ASSERT_TRUE(dump.contains(section.Key)) << section.Key;
            EXPECT_FALSE(dump[section.Key].is_null()) << section.Key;
            EXPECT_EQ(dump[section.Key], section.Read(engine)) << section.Key;
        }
        EXPECT_FALSE(game.contains(scene.Sections[0].Key)) << "only the running scene's sections";

        const bool menu = scene.Scene == SceneName::Menu;
        EXPECT_EQ(Widget(SceneExit::BackButtonName) != nullptr, !menu);
        if (!menu) {
            EXPECT_TRUE(Play("click BackButton\nwait 2\n").empty());
            EXPECT_EQ(engine.ActiveSceneName(), "Menu") << "Back";
            engine.LoadScene(name);
        }
        Play("key down Escape\nwait 1\nkey up Escape\nwait 1\n");
        EXPECT_EQ(engine.ActiveSceneName(), menu ? "Game" : "Menu") << "Escape";
    }
}

// One big button for the squad game, then one for each scene offered, each opening its scene.
TEST_F(SideScenesTest, TheMenuHasAButtonForEveryModeThatOpensIt) {
    std::vector<std::pair<std::string, std::string>> buttons = {{PlayGameButtonName, "Game"}};
    for (const SideScene* scene : Offered()) buttons.emplace_back(scene->Button, EnumName(scene->Scene));
    ASSERT_GE(buttons.size(), 4u);
    for (const auto& [button, opens] : buttons) {
        SCOPED_TRACE(button);
        engine.LoadScene(MenuSceneName);
        engine.StepFrames(2);
        std::vector<std::string> names;
        for (const auto& [name, scene] : buttons) names.push_back(name);
        EXPECT_EQ(MenuDump(engine)["buttons"], Json(names));
        EXPECT_TRUE(Play("click " + button + "\nwait 2\n").empty());
        EXPECT_EQ(engine.ActiveSceneName(), opens);
    }
}

// Without a mouse: in the menu the first Return plays the squad game, Tab walks the buttons to any
// mode and Return opens it, and there a controller's B leads back to the menu as Escape does.
TEST_F(SideScenesTest, TheKeyboardAndTheControllerPlayTheMenuAndLeaveEveryScene) {
    engine.LoadScene(MenuSceneName);
    engine.StepFrames(2);
    EXPECT_TRUE(Play("key down Return\nwait 1\nkey up Return\nwait 2\n").empty());
    EXPECT_EQ(engine.ActiveSceneName(), "Game");
    for (const SideScene* scene : Offered()) {
        SCOPED_TRACE(scene->Button);
        engine.LoadScene(MenuSceneName);
        engine.StepFrames(2);
        for (int tabs = 0; tabs < 12 && Dump()["focus"]["widget"] != scene->Button; ++tabs)
            Play("key down Tab\nwait 1\nkey up Tab\nwait 1\n");
        ASSERT_EQ(Dump()["focus"]["widget"], scene->Button);
        Play("key down Space\nwait 1\nkey up Space\nwait 2\n");
        ASSERT_EQ(engine.ActiveSceneName(), EnumName(scene->Scene));
        Play("pad connect\nwait 1\npad button B\nwait 2\npad disconnect\nwait 1\n");
        EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    }
}

// The buttons stay on the screen below the title, apart from one another, on any screen: one
// column when the screen is tall, two when it is wide, smaller when neither fits.
TEST_F(SideScenesTest, TheMenuLaysItsButtonsOutForTheScreensShape) {
    struct Case {
        glm::vec2 Screen;
        int Columns;
        bool Shrunk;
    };
    const Case cases[] = {{{540, 960}, 1, false},   {{1080, 1920}, 1, false}, {{960, 540}, 2, false},
                          {{1920, 1080}, 2, false}, {{2400, 500}, 2, false},  {{600, 600}, 1, true},
                          {{1700, 1000}, 2, true}};
    engine.LoadScene(MenuSceneName);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Screen.x) + "x" + std::to_string(c.Screen.y));
        engine.System<CameraSystem>().SetScreenSize(c.Screen);
        engine.Step(1.0f / 60);
        const MenuDirector* director = MenuDirector::Instance(engine);
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(director->Columns(), c.Columns);
        EXPECT_EQ(director->ButtonScale() < 1, c.Shrunk);
        const float titleBottom = Widget("MenuSubtitle")->GetComponent<UiRect>()->ScreenRect().Min.y;
        std::vector<Rect2D> placed;
        for (const std::string& name : director->ButtonNames()) {
            const Rect2D r = Widget(name)->GetComponent<UiRect>()->ScreenRect();
            EXPECT_TRUE(r.Min.x >= 0 && r.Max.x <= c.Screen.x && r.Min.y >= 0 && r.Max.y <= titleBottom)
                << name;
            for (const Rect2D& other : placed)
                EXPECT_FALSE(r.Min.x < other.Max.x && other.Min.x < r.Max.x && r.Min.y < other.Max.y &&
                             other.Min.y < r.Max.y)
                    << name << " overlaps another button";
            placed.push_back(r);
        }
    }
}

// However a side scene is left, the next scene gets the time scale the side scene found and
// nothing held: not a frozen game, not a key, a button or an axis of the side scene's.
TEST_F(SideScenesTest, ASceneLeftByAnyWayHandsOnTheTimeScaleAndInputItFound) {
    struct Way {
        const char* Name;
        std::function<void()> Leave;
    };
    const Way ways[] = {
        {"Back", [this] { Play("click BackButton\nwait 2\n"); }},
        {"Escape", [this] { Play("key down Escape\nwait 2\n"); }},
        {"a load from elsewhere", [this] { engine.LoadScene(MenuSceneName); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        Time::SetTimeScale(engine, 0.5f);
        engine.LoadScene("Curves");
        engine.StepFrames(2);
        // The scene freezes the game, and keys, a button and an axis are held as it is left.
        Time::SetTimeScale(engine, 0);
        InputSystem& input = Input::System(engine);
        input.KeyDown("W");
        input.PressButton(static_cast<int>(MouseButton::Secondary));
        input.SetAxis("Horizontal", 1);
        engine.StepFrames(2);
        way.Leave();
        engine.StepFrames(2);
        EXPECT_EQ(engine.ActiveSceneName(), "Menu");
        EXPECT_EQ(Time::TimeScale(engine), 0.5f);
        EXPECT_FALSE(input.GetKey("W"));
        EXPECT_FALSE(input.GetButton(static_cast<int>(MouseButton::Secondary)));
        EXPECT_EQ(input.GetAxis("Horizontal"), 0);
        EXPECT_FALSE(input.GetKey("Escape"));
    }
}

}  // namespace
}  // namespace boltsquad
