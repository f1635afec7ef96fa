/*
 * Plays the collect scene as a whole: it is loaded into an engine, driven by keys and clicks on
 * widgets, and judged by the JSON dump of its round. The fixture registers the content, fixes the
 * random seed and loads the scene, in that order, before each test. The last two tests replay
 * script files from the docs folder through the script runner instead, and collect the round and
 * input sections of each dump line for comparison.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_rect.h"
#include "modes/collect_attached_widgets.h"
#include "modes/collect_director.h"
#include "modes/collect_scene.h"
#include "modes/collect_temp_ui_manager.h"
#include "progress/events_name.h"
#include "progress/scene_name.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;
constexpr float Dt = 1.0f / 60;

class CollectSceneTest : public ::testing::Test {
protected:
    // The seed is set before the load, so that random choices made from then on come out the same
    // in each run.
    void SetUp() override {
        RegisterContent();
        Random::Seed(engine, 1);
        ASSERT_TRUE(engine.LoadScene(CollectSceneName));
    }
    Json Dump() { return CollectDump(engine); }
    // The extra step after the release lets the game take it in before the caller reads a dump.
    void Hold(const char* key, float seconds) {
        InputSystem& input = engine.System<InputSystem>();
        input.KeyDown(key);
        engine.StepSeconds(seconds, Dt);
        input.KeyUp(key);
        engine.Step(Dt);
    }
    // A press and release on the middle of the active widget of that name, as a player clicks.
    void Click(const std::string& name) {
        for (const auto& object : engine.Scene().Objects())
            if (object->Name() == name && object->ActiveInHierarchy())
                if (const UiRect* rect = object->GetComponent<UiRect>()) {
                    InputSystem& input = engine.System<InputSystem>();
                    input.SetPointer(rect->ScreenRect().Center());
                    input.PressPrimary();
                    input.ReleasePrimary();
                    engine.StepFrames(3, Dt);
                    // Ending the search here matters beyond speed: the click may have loaded a
                    // scene, and the list being walked would then have changed.
                    return;
                }
        // Marks the test as failed but lets it run on, so later checks may fail as a result.
        ADD_FAILURE() << "no active widget " << name;
    }
    TempUIManager& Screen() { return *TempUIManager::Instance(engine); }

    // Declared before the engine, so it is there first and is destroyed after it, and it catches
    // the lines of both moments.
    LogCapture log;
    Engine engine;
};

TEST_F(CollectSceneTest, TheSceneIsRegisteredByNameAndIndex) {
    EXPECT_EQ(engine.ActiveSceneIndex(), CollectSceneIndex);
    EXPECT_EQ(engine.ActiveSceneName(), EnumName(SceneName::Collect));
    EXPECT_EQ(ParseEnum<SceneName>("Collect"), SceneName::Collect);
    // A second engine without any scene shows that both dumps are null until the collect scene is
    // loaded, here by its index.
    Engine other;
    EXPECT_TRUE(CollectDump(other).is_null());
    EXPECT_TRUE(CollectInputDump(other).is_null());
    EXPECT_TRUE(other.LoadScene(CollectSceneIndex));
    EXPECT_FALSE(CollectDump(other).is_null());
}

// The screen's buttons play this round again and go on to the menu, never to the squad game.
TEST_F(CollectSceneTest, TheScreensLoadsAreThisSceneAndTheMenu) {
    EXPECT_EQ(Screen()._restartScene, SceneName::Collect);
    EXPECT_EQ(Screen()._nextScene, SceneName::Menu);
}

// Before anything is delivered the ring's material leaves the whole arc out, from the moment the
// scene is built: no full ring flashes before the first update.
TEST_F(CollectSceneTest, TheRingShowsNothingBeforeTheFirstDelivery) {
    const SpriteRadialProgressBar* ring = nullptr;
    // No step has run at this point; the ring is looked at just as the load left it.
    for (const auto& object : engine.Scene().Objects())
        if (auto* found = object->GetComponent<SpriteRadialProgressBar>()) ring = found;
    ASSERT_NE(ring, nullptr);
    const Material* material = ring->_renderer->GetMaterial();
    ASSERT_TRUE(material->HasFloat("_Arc1"));
    EXPECT_EQ(material->GetFloat("_Arc1"), 360);
}

TEST_F(CollectSceneTest, TheRoundStartsWithTwelveGoodsOnTheFieldAndAFullClock) {
    engine.Step(Dt);
    const Json d = Dump();
    EXPECT_EQ(d["score"], 0);
    EXPECT_EQ(d["itemsLeft"], 12);
    // One step of 1/60 s has passed, about 0.017 s, which the tolerance of 0.03 covers.
    EXPECT_NEAR(d["timeLeft"].get<double>(), CollectRoundSeconds, 0.03);
    EXPECT_TRUE(d["screen"].is_null());
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["carried"], Json::array());
    EXPECT_EQ(d["delivered"], 0);
    EXPECT_EQ(d["character"]["position"], Json::parse("[0.0, 0.0, 1.5]"));
    EXPECT_EQ(d["character"]["facing"], 0.0);
    EXPECT_EQ(d["ring"], Json::parse(R"({"progress": 0, "_Arc1": 360.0})"));
    EXPECT_EQ(CollectInputDump(engine), Json::parse(R"({"move": [0.0, 0.0], "performed": []})"));
}

// W walks at a pace a player can steer, the body slows to a stop when it is let go, and A and D
// turn it (D to the right, +x).
TEST_F(CollectSceneTest, TheCourierWalksOnWAndTurnsOnAAndD) {
    engine.Step(Dt);
    Hold("W", 1);
    // The courier starts at z = 1.5, so this is the distance covered and not the position.
    const double walked = Dump()["character"]["position"][2].get<double>() - 1.5;
    EXPECT_GT(walked, 3.5);
    EXPECT_LT(walked, 5);
    engine.StepSeconds(1, Dt);
    // What was added after W was let go: the new distance from the start less the part already
    // walked.
    const double coasted = Dump()["character"]["position"][2].get<double>() - 1.5 - walked;
    EXPECT_GT(coasted, 0);
    EXPECT_LT(coasted, 1) << "drag stops it soon";
    const Json stopped = Dump()["character"]["position"];
    // Another half second without movement shows that the body has come to rest and is not just
    // slow.
    engine.StepSeconds(0.5f, Dt);
    EXPECT_EQ(Dump()["character"]["position"], stopped);

    Hold("D", 0.6f);
    EXPECT_EQ(Dump()["character"]["facing"], 90.0);
    // D ended at 90. Holding A for twice as long turns back through 0 to -90, which the dump gives
    // as 270.
    Hold("A", 1.2f);
    EXPECT_EQ(Dump()["character"]["facing"], 270.0);
    EXPECT_EQ(Dump()["character"]["position"], stopped) << "turning on the spot";
}

// The courier cannot walk off the field.
TEST_F(CollectSceneTest, TheFieldsEdgeHoldsTheCourier) {
    engine.Step(Dt);
    // At the pace of more than 3.5 units a second checked above, eight seconds from z = 1.5 would
    // lead beyond 29, so the edge at 16 is surely reached.
    Hold("W", 8);
    engine.StepSeconds(1, Dt);
    const Json p = Dump()["character"]["position"];
    EXPECT_LE(p[2].get<double>(), 16);
    EXPECT_GT(p[2].get<double>(), 15.9);
}

// At completion the game is paused; its buttons still take clicks, each blocking its button for
// 0.4 s of real time. A load that is refused leaves the game paused and can be asked for again;
// playing again starts a new round.
TEST_F(CollectSceneTest, TheButtonsOfThePausedCompleteScreenWork) {
    engine.Step(Dt);
    Screen()._nextScene = SceneName::StartScene;  // a scene that is not there
    // With one item left, a single score event brings the count to zero and completes the level
    // without any walking.
    Screen().SetItemsLeft(1);
    engine.Events().Broadcast(EventKey(EventsName::addScore));
    ASSERT_EQ(Dump()["screen"], "complete");
    ASSERT_EQ(engine.Time().TimeScale, 0);
    // The wait gets past the delay of the next button, with a tenth of a second to spare. It must
    // run out while the time scale is 0, or Click would find no active widget.
    engine.StepSeconds(CollectDirector::NextButtonDelay + 0.1f, Dt);
    const char* refused = "the scene \"StartScene\" cannot be loaded";
    Click("NextButton");
    EXPECT_EQ(log.Count(refused), 1);
    EXPECT_EQ(engine.Time().TimeScale, 0);
    // The first click took three frames, about 0.05 s, so this one falls well within the 0.4 s.
    Click("NextButton");
    EXPECT_EQ(log.Count(refused), 1) << "within the block of the first click";
    engine.StepSeconds(0.5f, Dt);
    Click("NextButton");
    EXPECT_EQ(log.Count(refused), 2) << "the block ends in real time";
    // This button has a block of its own, so it answers right after a click on the other one.
    Click("PlayAgainButton");
    const Json d = Dump();
    EXPECT_TRUE(d["screen"].is_null());
    EXPECT_EQ(d["itemsLeft"], 12);
    EXPECT_EQ(engine.Time().TimeScale, 1);
}

// The documented scripts, played against the scene: each dump's round and input sections, read
// from the dump line the script writes.
struct Played {
    std::vector<Json> Collect;
    std::vector<Json> Input;
    std::vector<std::string> Problems;
};

// Runs one script from start to end on its own engine and returns what it dumped. It returns a
// value, so it must use EXPECT: the ASSERT macros of googletest work only in functions returning
// void. The content must be registered by the caller beforehand.
Played PlayDocumented(const std::string& file) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/" + file);
    EXPECT_TRUE(in) << file << " is missing";
    std::stringstream text;
    text << in.rdbuf();
    Engine engine;
    Random::Seed(engine, 1);
    ScriptRunner runner;
    // Parse gives back something only when the script has an error, so an empty result means
    // success.
    EXPECT_FALSE(runner.Parse(text.str()));
    engine.LoadScene(CollectSceneName);
    Played played;
    // The sink is in place before the run, since the dumps arrive during it. A section missing
    // from a dump becomes null, which keeps the two lists equal in length.
    runner.DumpSink = [&](const std::string& line) {
        const Json dump = Json::parse(line);
        played.Collect.push_back(dump.value("collect", Json()));
        played.Input.push_back(dump.value("input", Json()));
    };
    runner.Attach(engine);
    runner.Run(engine);
    runner.Detach();
    // Read after the run, so the list includes what went wrong while the script was playing.
    played.Problems = runner.Problems();
    return played;
}

TEST(CollectScripts, TheDocumentedRoundCollectsEverythingAndCompletesTheLevel) {
    LogCapture log;
    RegisterContent();
    const Played p = PlayDocumented("collect.txt");
    EXPECT_TRUE(p.Problems.empty());
    ASSERT_EQ(p.Collect.size(), 5u);
    // The fourth dump is taken at completion and the fifth later, so 12 stands twice.
    const std::vector<int> delivered = {0, 4, 8, 12, 12};
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        EXPECT_EQ(p.Collect[i]["delivered"], delivered[i]) << i;
        EXPECT_EQ(p.Collect[i]["score"], 10 * delivered[i]) << i;
        EXPECT_EQ(p.Collect[i]["itemsLeft"], 12 - delivered[i]) << i;
        EXPECT_EQ(p.Collect[i]["carried"], Json::array()) << i;
        // Whole-number division, as in the game: 400 / 12 gives 33, 800 / 12 gives 66 and 1200 /
        // 12 gives 100.
        EXPECT_EQ(p.Collect[i]["ring"]["progress"], delivered[i] * 100 / 12) << i;
    }
    // At 33 percent the ring's share of 360 is 118.8 degrees, and 242 is 360 less the whole part,
    // 118.
    EXPECT_EQ(p.Collect[1]["ring"]["_Arc1"], 242.0);
    EXPECT_EQ(p.Input[1]["move"], Json::parse("[0.0, 0.0]"));
    EXPECT_EQ(p.Input[1]["performed"].front(), "Move");

    const Json& done = p.Collect[3];
    EXPECT_EQ(done["screen"], "complete");
    EXPECT_EQ(done["timeScale"], 0.0);
    EXPECT_EQ(done["ring"], Json::parse(R"({"progress": 100, "_Arc1": 0.0})"));
    EXPECT_GT(done["timeLeft"].get<double>(), 10) << "with time to spare";
    // The time scale is 0 at completion, so the later dump must show the very same time left.
    EXPECT_EQ(p.Collect[4]["timeLeft"], done["timeLeft"]) << "the clock stands still";
}

TEST(CollectScripts, TheDocumentedTimeOutEndsInDefeatAndPlaysAgain) {
    LogCapture log;
    RegisterContent();
    // Four dumps are expected: after four deliveries, at the defeat, some time after it, and in
    // the new round.
    const Played p = PlayDocumented("collect-timeout.txt");
    EXPECT_TRUE(p.Problems.empty());
    ASSERT_EQ(p.Collect.size(), 4u);
    EXPECT_EQ(p.Collect[0]["delivered"], 4);
    EXPECT_TRUE(p.Collect[0]["screen"].is_null());

    const Json& lost = p.Collect[1];
    EXPECT_EQ(lost["screen"], "defeat");
    EXPECT_EQ(lost["timeLeft"], 0.0);
    EXPECT_EQ(lost["timeScale"], 1.0) << "a defeat does not pause";
    // Four deliveries at 10 points each give 40, and 12 - 4 = 8 goods are left; the defeat changes
    // neither.
    EXPECT_EQ(lost["score"], 40);
    EXPECT_EQ(lost["itemsLeft"], 8);
    // Position and facing are compared together, so turning after the defeat would fail here too.
    EXPECT_EQ(p.Collect[2]["character"], lost["character"]) << "the courier no longer walks";
    EXPECT_EQ(p.Input[2]["move"], Json::parse("[0.0, 0.0]"));

    const Json& again = p.Collect[3];
    EXPECT_TRUE(again["screen"].is_null());
    EXPECT_EQ(again["score"], 0);
    EXPECT_EQ(again["itemsLeft"], 12);
    // The new round may have run for a moment before the dump, so up to a second less than the
    // full time is accepted.
    EXPECT_GT(again["timeLeft"].get<double>(), CollectRoundSeconds - 1);
}

}  // namespace
}  // namespace boltsquad
