/*
 * Checks the objects that set a game up: the loader that copies a level's layout into the scene,
 * the components that exist once, the analytics events and the assembled game scene. The tests
 * drive the engine by hand: they create objects, broadcast an event or step frames, and then read
 * the objects, listener counts and log. Removals are checked only after a stepped frame, so the
 * order of broadcast, step and check matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content.h"
#include "content/game_scene.h"
#include "content/levels.h"
#include "engine/core/analytics.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_text.h"
#include "progress/brisko_analytic.h"
#include "progress/game_data.h"
#include "progress/game_manager.h"
#include "progress/level_loader.h"
#include "progress/save_load_system.h"
#include "progress/scene_name.h"
#include "progress/score.h"
#include "progress_fixture.h"

namespace boltsquad {
namespace {

using namespace boltsquad::testing;

// Levels below 1 are raised to 1, but there is no upper limit: 12 gives Level_12 although only
// three layouts exist. A path without a layout is dealt with when it is loaded.
TEST(LevelLoaderPaths, LevelsOfOneOrLessLoadTheFirstLayout) {
    const std::pair<int, const char*> cases[] = {
        {-4, "Levels/Level_1"}, {0, "Levels/Level_1"}, {1, "Levels/Level_1"},
        {2, "Levels/Level_2"},  {3, "Levels/Level_3"}, {12, "Levels/Level_12"},
    };
    for (const auto& [level, path] : cases) EXPECT_EQ(LevelLoader::LayoutPath(level), path) << level;
}

class LevelSetupTest : public ProgressTest {
protected:
    void SetUp() override {
        // The override replaces the base's SetUp, so the base has to be called for the engine and
        // log to be prepared as in the other progress tests.
        ProgressTest::SetUp();
        RegisterLevelTemplates();
    }
};

TEST_F(LevelSetupTest, EachLoadedEventCopiesTheLayoutUnderTheParentKeepingItsPlacement) {
    auto& parent = CreateObject(engine, "Levels");
    // A parent away from the origin makes local and world positions differ. A copy that kept the
    // layout's world position instead of its local one would fail the checks below.
    parent.SetPosition({10, 0, 0});
    auto& loader = CreateObject(engine, "loader").AddComponent<LevelLoader>();
    loader.SetLevelsParent(&parent);
    MainModel model;
    model.Level = 2;
    BroadcastEvent<EventsName::loaded>(engine, &model);
    BroadcastEvent<EventsName::loaded>(engine, &model);
    // The second event adds a copy and leaves the first in place. CurrentLayout then points to the
    // newest one, the child at index 1.
    ASSERT_EQ(parent.ChildCount(), 2);
    const SceneObject* layout = Resources::Load("Levels/Level_2");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(loader.CurrentLayout(), parent.Child(1));
    EXPECT_EQ(parent.Child(0)->LocalPosition(), layout->LocalPosition());
    EXPECT_EQ(parent.Child(0)->Position(), parent.Position() + layout->LocalPosition());

    // A disabled loader ignores the event, so the count stays at 2.
    loader.SetEnabled(false);
    BroadcastEvent<EventsName::loaded>(engine, &model);
    EXPECT_EQ(parent.ChildCount(), 2);
}

TEST_F(LevelSetupTest, TheThreeLayoutsAreDistinctScenery) {
    // A set of name sets: two layouts with the same prop names would collapse into one entry, so a
    // size of 3 means that no two are alike.
    std::set<std::set<std::string>> looks;
    for (int level = 1; level <= LevelLayoutCount; ++level) {
        const SceneObject* layout = Resources::Load(LevelLoader::LayoutPath(level));
        ASSERT_NE(layout, nullptr) << level;
        std::set<std::string> props;
        for (auto* renderer : layout->GetComponentsInChildren<MeshRenderer>(true))
            props.insert(renderer->Object().Name());
        EXPECT_GE(props.size(), 2u) << level;
        looks.insert(props);
    }
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(LevelSetupTest, AMissingLayoutIsLoggedAndSkipped) {
    auto& loader = CreateObject(engine, "loader").AddComponent<LevelLoader>();
    MainModel model;
    model.Level = 9;  // only a record that bypassed the load's checks gets here
    // Load is called directly and without a parent. The missing layout leaves CurrentLayout null,
    // and the log names the path that was tried.
    loader.Load(&model);
    EXPECT_EQ(loader.CurrentLayout(), nullptr);
    EXPECT_TRUE(log.Contains("Levels/Level_9"));
}

TEST_F(LevelSetupTest, GameDataSurvivesSceneLoadsAndRemembersTheBattle) {
    // Scenes are registered through a static call and not on this test's engine, so the flag keeps
    // a repeated run in the same process from registering number 90 again.
    static bool registered = false;
    if (!registered) {
        Engine::RegisterScene(90, "GameDataScene", [](Engine& engine) {
            CreateObject(engine, "GameData").AddComponent<GameData>();
        });
        registered = true;
    }
    engine.LoadScene("GameDataScene");
    GameData* data = GameData::Instance(engine);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->Stage2Started);
    BroadcastEvent<EventsName::stage2>(engine);
    EXPECT_TRUE(data->Stage2Started);

    data->Object().SetActive(false);  // a disable does not stop it listening
    // Reset by hand, so that the true below can only come from the broadcast sent while the object
    // is inactive.
    data->Stage2Started = false;
    BroadcastEvent<EventsName::stage2>(engine);
    EXPECT_TRUE(data->Stage2Started);
    data->Object().SetActive(true);

    engine.LoadScene("GameDataScene");  // the scene's new copy removes itself
    engine.StepFrames(1, Dt);
    EXPECT_EQ(GameData::Instance(engine), data);
    EXPECT_TRUE(data->Stage2Started);
    // A count of 1 shows that the removed copy did not leave its own listener behind.
    EXPECT_EQ(engine.Events().ListenerCount("stage2"), 1u);

    Destroy(data->Object());
    engine.StepFrames(1, Dt);
    BroadcastEvent<EventsName::stage2>(engine);  // nothing is left listening to a component that is gone
    EXPECT_EQ(engine.Events().ListenerCount("stage2"), 0u);
}

TEST_F(LevelSetupTest, GameManagerIsASingleInstanceWithSpeedOne) {
    auto& first = CreateObject(engine, "a").AddComponent<GameManager>();
    // A handle can still be tested after its object is destroyed, where a plain reference would
    // dangle. The later component gives way and takes its whole object with it.
    Handle<SceneObject> second(CreateObject(engine, "b"));
    second->AddComponent<GameManager>();
    engine.StepFrames(1, Dt);
    EXPECT_EQ(GameManager::Instance(engine), &first);
    EXPECT_EQ(first.GameSpeed(), 1.0f);
    EXPECT_FALSE(second);
}

TEST_F(LevelSetupTest, AnalyticsReportStartOnceAndFinishOnEveryPauseAndOnQuit) {
    auto& store = CreateObject(engine, "store").AddComponent<SaveLoadSystem>();
    CreateObject(engine, "analytics").AddComponent<BriskoAnalytic>();
    engine.StepSeconds(0.1f, Dt);
    // Set after the first steps, in which the store may load its own record. The finish events are
    // expected to carry this level as their score, hence the 2.0 below.
    store.Model.Level = 2;
    for (int i = 0; i < 3; ++i) {
        engine.NotifyPause(true);
        engine.StepFrames(1, Dt);
        engine.NotifyPause(false);
        engine.StepFrames(1, Dt);
    }
    engine.NotifyQuit();
    auto lines = Analytics::ReadAll(engine);
    int started = 0, finished = 0;
    for (const auto& line : lines) {
        if (line["event"] == BriskoAnalytic::GameStartedEvent) ++started;
        if (line["event"] == BriskoAnalytic::GameFinishedEvent) {
            ++finished;
            EXPECT_EQ(line["score"].get<float>(), 2.0f);
        }
    }
    EXPECT_EQ(started, 1);
    // Three pauses and the quit make four finish events, while resuming adds no further start
    // event.
    EXPECT_EQ(finished, 4);
}

TEST_F(LevelSetupTest, TheGameSceneStartsAFreshGameOnLevelOne) {
    RegisterProgressTemplates();
    BuildProgressObjects(CreateObject(engine, "Game"));
    engine.StepSeconds(0.1f, Dt);
    auto* store = SaveLoadSystem::Instance(engine);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Loaded());
    // The loader sits on the same object as the store, so it is looked up there and not through an
    // instance of its own.
    auto* loader = store->Object().GetComponent<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->CurrentLayout(), nullptr);
    EXPECT_EQ(loader->CurrentLayout()->Parent(), loader->LevelsParent());
    EXPECT_EQ(loader->CurrentLayout()->Name(), "Level_1");
    ASSERT_NE(Score::Instance(engine), nullptr);
    // With nothing saved, the shown score is the start money. The expected number comes from
    // BuiltIn, so the shipped balance has to agree with it.
    EXPECT_EQ(Score::Instance(engine)->ScoreText()->Value,
              std::to_string(LevelConfig::BuiltIn().MoneyCount()));
    EXPECT_NE(GameData::Instance(engine), nullptr);
}

// The names of the enum values serve as text in both directions, so renaming a value changes the
// string that goes with it. StartScene has to stay at 0.
TEST(SceneNames, LoadByTheValueName) {
    EXPECT_EQ(EnumName(SceneName::Game), "Game");
    EXPECT_EQ(EnumName(SceneName::Menu), "Menu");
    EXPECT_EQ(static_cast<int>(SceneName::StartScene), 0);
    EXPECT_EQ(ParseEnum<SceneName>("Game"), SceneName::Game);
}

}  // namespace
}  // namespace boltsquad
