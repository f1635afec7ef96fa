/*
 * Drives a TempUIManager on a small hand-built screen and checks its counters, their texts, the
 * two ending screens and the engine's time scale. Most steps go through the event bus: addScore
 * scores 10 and takes one item off the count, timeOver brings defeat, and the effects are read
 * right after the broadcast, without a frame between. Completion sets the time scale to 0, so the
 * later tests leave the round in several ways and check what becomes of that pause. Tests that run
 * several cases build a new Engine for each, so that no ending or time scale carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_fixture.h"
#include "content/content.h"
#include "engine/core/event_bus.h"
#include "engine/ui/ui_text.h"
#include "modes/collect_temp_ui_manager.h"
#include "modes/curves_scene.h"
#include "progress/events_name.h"

namespace boltsquad {
namespace {

class TempUIManagerTest : public CollectTest {
protected:
    void SetUp() override {
        RegisterContent();
        SceneObject& object = Make("Screen");
        ui = &object.AddComponent<TempUIManager>();
        // Starting inactive matters: when a test later finds one of these shown, the manager must
        // have switched it on. The returned pointer is to the scene's object, not to a local.
        auto hidden = [&](const char* name) {
            SceneObject& o = Make(name, &object);
            o.SetActive(false);
            return &o;
        };
        ui->_defeatScreen = hidden("Defeat");
        ui->_levelCompleteScreen = hidden("Complete");
        ui->_nextButton = hidden("Next");
        // Left out of `hidden`, so that finding them inactive later shows the manager hid them.
        ui->_disableObjects = {&Make("Clock", &object), &Make("Hint", &object)};
        ui->_scoreText = &Make("Score", &object).AddComponent<Text>("0");
        ui->_itemsLeftText = &Make("Left", &object).AddComponent<Text>("0");
        // _nextScene is not set here; the tests that load it choose their own.
        ui->_restartScene = SceneName::Curves;
    }
    void Broadcast(EventsName key, int times = 1) {
        for (int i = 0; i < times; ++i) engine.Events().Broadcast(EventKey(key));
    }
    bool Shown(const Handle<SceneObject>& object) const { return object->ActiveSelf(); }
    float TimeScale() { return engine.Time().TimeScale; }

    // Belongs to the scene object it was added to, so a test that loads another scene must not use
    // it afterwards.
    TempUIManager* ui = nullptr;
};

TEST_F(TempUIManagerTest, FourDeliveriesOfFourItemsScoreFortyAndPauseTheGame) {
    ui->AddItemsLeft(2);
    ui->AddItemsLeft(2);
    EXPECT_EQ(ui->_itemsLeftText->Value, "4");
    // Three deliveries leave 4 - 3 = 1 item, so the round goes on at normal speed.
    Broadcast(EventsName::addScore, 3);
    EXPECT_FALSE(Shown(ui->_levelCompleteScreen));
    EXPECT_EQ(TimeScale(), 1);
    // The fourth takes the count from 1 to 0, which completes the level and stops time.
    Broadcast(EventsName::addScore);
    EXPECT_EQ(ui->ScoreCount(), 40);
    EXPECT_EQ(ui->_scoreText->Value, "40");
    EXPECT_EQ(ui->ItemsLeftCount(), 0);
    EXPECT_EQ(ui->_itemsLeftText->Value, "0");
    EXPECT_TRUE(Shown(ui->_levelCompleteScreen));
    EXPECT_FALSE(Shown(ui->_defeatScreen));
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(ui->CurrentEnding(), TempUIManager::Ending::complete);

    // One more, with nothing left: the counter goes below 0 and the screen shows again.
    ui->_levelCompleteScreen->SetActive(false);
    Broadcast(EventsName::addScore);
    // Completion therefore needs a count of zero or less, not exactly zero.
    EXPECT_EQ(ui->ItemsLeftCount(), -1);
    EXPECT_EQ(ui->ScoreCount(), 50);
    EXPECT_TRUE(Shown(ui->_levelCompleteScreen));
}

TEST_F(TempUIManagerTest, SetItemsLeftReplacesTheCountAndAddItemsLeftAddsToIt) {
    ui->SetItemsLeft(7);
    ui->AddItemsLeft(-2);
    EXPECT_EQ(ui->ItemsLeftCount(), 5);
    EXPECT_EQ(ui->_itemsLeftText->Value, "5");
    ui->SetItemsLeft(0);
    EXPECT_EQ(ui->_itemsLeftText->Value, "0");
}

// The round's first ending stands; a later one is logged and shows nothing.
TEST_F(TempUIManagerTest, TheFirstEndingStands) {
    struct Case {
        const char* What;
        std::vector<EventsName> Events;
        bool Defeat, Complete;
        // A defeat leaves the scale at 1; a completion sets it to 0.
        float TimeScale;
        const char* Line;
    };
    const Case cases[] = {
        {"the time runs out, then the last delivery",
         {EventsName::timeOver, EventsName::addScore, EventsName::addScore},
         true,
         false,
         1,
         "the time ran out first"},
        {"the last delivery, then the time runs out",
         {EventsName::addScore, EventsName::addScore, EventsName::timeOver},
         false,
         true,
         0,
         "after the level was complete"},
        {"the time runs out twice",
         {EventsName::timeOver, EventsName::timeOver},
         true,
         false,
         1,
         "the time is over again"},
    };
    for (const Case& c : cases) {
        Engine fresh;
        // The log capture is shared by the cases, so it is emptied to make the count below cover
        // this case alone.
        log.Clear();
        SceneObject& object = fresh.Scene().Create("Screen", nullptr);
        // No texts, next button or objects to hide are given to this screen: the endings have to
        // work with those fields unset.
        TempUIManager& screen = object.AddComponent<TempUIManager>();
        screen._defeatScreen = &CreateObject("Defeat", &object);
        screen._levelCompleteScreen = &CreateObject("Complete", &object);
        screen._defeatScreen->SetActive(false);
        screen._levelCompleteScreen->SetActive(false);
        // With two items the count reaches 0 on the second delivery, so in the first case the
        // refused completion is logged once although two deliveries follow the defeat.
        screen.SetItemsLeft(2);
        for (EventsName e : c.Events) fresh.Events().Broadcast(EventKey(e));
        EXPECT_EQ(screen._defeatScreen->ActiveSelf(), c.Defeat) << c.What;
        EXPECT_EQ(screen._levelCompleteScreen->ActiveSelf(), c.Complete) << c.What;
        EXPECT_EQ(fresh.Time().TimeScale, c.TimeScale) << c.What;
        EXPECT_EQ(log.Count(c.Line), 1) << c.What;
    }
}

TEST_F(TempUIManagerTest, TheCompleteScreenShowsItsNextButtonAndHidesTheRest) {
    ui->EnableCompleteScreen();
    EXPECT_TRUE(Shown(ui->_nextButton));
    for (const auto& object : ui->_disableObjects) EXPECT_FALSE(Shown(object)) << object->Name();
}

// Each way out of a paused round leaves the next scene running: the two loads set the time
// scale back to 1 first, and any other scene change restores it as the screen goes.
TEST_F(TempUIManagerTest, LeavingAPausedRoundAnyWayRestoresTime) {
    struct Case {
        const char* What;
        // A plain function pointer, so the lambdas cannot capture and get their engine and screen
        // as arguments.
        void (*Leave)(Engine&, TempUIManager&);
    };
    const Case cases[] = {
        {"RestartGameScene", [](Engine&, TempUIManager& ui) { ui.RestartGameScene(); }},
        {"LoadNextLevel", [](Engine&, TempUIManager& ui) { ui.LoadNextLevel(); }},
        {"a load from elsewhere (the menu's back button)",
         [](Engine& engine, TempUIManager&) { engine.LoadScene(CurvesSceneName); }},
        {"a load asked for inside a frame",
         [](Engine& engine, TempUIManager&) {
             // The load waits for the next frame, so the step has to run before the scene name is
             // checked.
             engine.LoadScene(CurvesSceneName, /*nextFrame=*/true);
             engine.Step(Dt);
         }},
    };
    for (const Case& c : cases) {
        Engine fresh;
        TempUIManager& screen = fresh.Scene().Create("Screen", nullptr).AddComponent<TempUIManager>();
        screen._restartScene = screen._nextScene = SceneName::Curves;
        // The count starts at 0 here, so a single delivery brings it to -1, which is enough to
        // complete the round and pause.
        fresh.Events().Broadcast(EventKey(EventsName::addScore));
        // Without this pause the final check for 1 would pass even if nothing had restored the
        // scale.
        ASSERT_EQ(fresh.Time().TimeScale, 0) << c.What;
        c.Leave(fresh, screen);
        EXPECT_EQ(fresh.ActiveSceneName(), CurvesSceneName) << c.What;
        EXPECT_EQ(fresh.Time().TimeScale, 1) << c.What;
    }
}

TEST_F(TempUIManagerTest, ARoundThatNeverPausedLeavesTheTimeScaleAlone) {
    // Neither 0 nor 1, so a needless reset to 1 would show.
    engine.Time().TimeScale = 0.5f;
    engine.LoadScene(CurvesSceneName);
    EXPECT_EQ(TimeScale(), 0.5f);
}

// A scene that is not there: nothing loads, the game stays paused, and the line says why.
TEST_F(TempUIManagerTest, ARefusedLoadLeavesTheTimeScaleAndLogs) {
    ui->_nextScene = SceneName::StartScene;
    Broadcast(EventsName::addScore);
    ASSERT_EQ(TimeScale(), 0);
    ui->LoadNextLevel();
    // Gives a load put off to the next frame its chance to happen, so the checks below cover that
    // too.
    engine.Step(Dt);
    EXPECT_EQ(TimeScale(), 0);
    // -1 is the index while no scene is loaded; the fixture makes its objects directly.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
    EXPECT_EQ(log.Count("the scene \"StartScene\" cannot be loaded; the time scale stays 0"), 1);
    EXPECT_TRUE(Shown(ui->_levelCompleteScreen));
}

TEST_F(TempUIManagerTest, ADisabledScreenHearsNothingAndASecondOneGoes) {
    ui->SetEnabled(false);
    Broadcast(EventsName::addScore);
    Broadcast(EventsName::timeOver);
    EXPECT_EQ(ui->ScoreCount(), 0);
    EXPECT_FALSE(Shown(ui->_defeatScreen));
    // The events missed while disabled are not replayed: the score is 10, not 20, after the one
    // delivery below.
    ui->SetEnabled(true);

    SceneObject& other = Make("OtherScreen");
    other.AddComponent<TempUIManager>();
    EXPECT_EQ(TempUIManager::Instance(engine), ui);
    Broadcast(EventsName::addScore);
    EXPECT_EQ(ui->ScoreCount(), 10) << "the second one never listens";
    // The second screen's object is gone after this step. The first one's children are not roots,
    // so one root remains.
    engine.Step(Dt);
    EXPECT_TRUE(ui->Object().IsLive());
    EXPECT_EQ(engine.Scene().Roots().size(), 1u);
}

}  // namespace
}  // namespace boltsquad
