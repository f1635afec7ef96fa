// The squad tutorial's script in the game scene: its steps, the gesture loop, and what happens
// when the player takes another road than the hand shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "app/script_runner.h"
#include "combat/player_bot.h"
#include "content/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "progress/events_name.h"
#include "progress/scene_name.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        _game.Start();
        engine.StepSeconds(0.3f, Frame);  // a fresh game: loaded, the leader in (1, 0, 0)
        tutorial = Tutorial::Instance(engine);
        ASSERT_NE(tutorial, nullptr);
    }
    glm::vec2 Hand() const { return tutorial->HandPoint().value_or(glm::vec2(-1)); }
    SceneObject* Find(const char* name) const { return tutorial->Object().Root().FindDeep(name); }
    bool Shown() const { return tutorial->HandScreenPoint().has_value(); }
    bool Clicking() const {
        const Animator* animator = tutorial->HandAnimator();
        return animator && animator->GetBool(Tutorial::ClickFlag);
    }
    // Where a cell appears on the tutorial's canvas.
    glm::vec2 CellPoint(PlaceID cell) const {
        return tutorial->CanvasPointOf(&InstanceOf<NextGrid>(engine)->PlaceAt(cell)->Object())
            .value_or(glm::vec2(-1));
    }
    glm::vec2 FighterPoint(std::size_t member) const {
        PlayerBot* bot = BotsParent::Instance(engine)->PlayerBots().at(member).Get();
        return tutorial->CanvasPointOf(&bot->Placeable()->Object()).value_or(glm::vec2(-1));
    }
    void Play(const std::string& script) {
        ScriptRunner runner;
        ASSERT_FALSE(runner.Parse(script));
        runner.Attach(engine);
        runner.Run(engine);
        runner.Detach();
    }
    void Buy() { UIManager::Instance(engine)->CreateRandomBot(); }
    // Drags the fighter in `from` to `to` as a player would.
    void Drop(PlaceID from, PlaceID to) {
        auto cell = [](PlaceID c) {
            return std::to_string(c.i) + " " + std::to_string(c.j) + " " + std::to_string(c.k);
        };
        Play("press cell " + cell(from) + "\nwait 2\nmove cell " + cell(to) + "\nwait 10\nrelease cell " +
             cell(to) + "\nwait 5\n");
    }

    testing::TemporaryDataFolder data{"boltsquad-tutorial"};
    GameSession _game{{.Seed = 11, .Folder = data.Path()}};
    Engine& engine = _game.GameEngine();
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, AFreshGameStartsWithTheHandTappingTheGetFightersButton) {
    EXPECT_TRUE(tutorial->EnabledTutorial());
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Clicking());
    const UiRect* button = Find("GetFightersButton")->GetComponent<UiRect>();
    EXPECT_EQ(tutorial->HandScreenPoint().value(), button->ScreenPosition());
    const glm::vec2 before = Hand();
    engine.StepSeconds(3, Frame);
    EXPECT_EQ(Hand(), before) << "the hand rests there";
}

// From A to B at 520 canvas units a second without passing B, 0.6 s at B, back to A, 0.4 s at A.
TEST_F(TutorialTest, TheGestureSlidesAtItsSpeedAndWaitsAtBothEnds) {
    Buy();
    ASSERT_EQ(tutorial->Step(), 2);
    const glm::vec2 a = CellPoint({0, 0, 0});
    const glm::vec2 b = CellPoint({0, 0, 2});
    EXPECT_LT(glm::distance(Hand(), a), 0.01f) << "the gesture starts at the first cell";
    EXPECT_FALSE(Clicking());
    const float length = glm::distance(a, b);
    ASSERT_GT(length, 100.0f);

    int slideFrames = 0, restAtB = 0, restAtA = 0, jumps = 0;
    float longestStep = 0;
    glm::vec2 last = Hand();
    for (int n = 0; n < 400 && jumps < 2; ++n) {
        engine.Step(Frame);
        const glm::vec2 now = Hand();
        const float step = glm::distance(now, last);
        EXPECT_LE(glm::distance(now, a), length + 0.01f) << "the hand never passes the end";
        if (step > 50) {
            ++jumps;
        } else if (step > 0) {
            longestStep = std::max(longestStep, step);
            if (jumps == 0) ++slideFrames;
        } else if (glm::distance(now, b) < 0.01f) {
            if (jumps == 0) ++restAtB;
        } else if (glm::distance(now, a) < 0.01f && jumps == 1) {
            ++restAtA;
        }
        last = now;
    }
    EXPECT_EQ(jumps, 2) << "the loop went round twice";
    EXPECT_NEAR(longestStep, 520 * Frame, 0.01f);
    EXPECT_NEAR(slideFrames, length / (520 * Frame), 1.5);
    EXPECT_NEAR(restAtB * Frame, 0.6f, 2.5f * Frame);
    EXPECT_NEAR(restAtA * Frame, 0.4f, 2.5f * Frame);
}

TEST_F(TutorialTest, OnlyTheFirstPurchaseAndTheFirstDropMoveTheTutorialOn) {
    Buy();
    engine.StepSeconds(0.2f, Frame);
    const glm::vec2 sliding = Hand();
    Buy();  // a second purchase: the gesture goes on where it was
    EXPECT_EQ(Hand(), sliding);
    EXPECT_EQ(tutorial->Step(), 2);

    Drop({0, 0, 0}, {2, 0, 2});  // the first drop on a free cell: the merge gesture
    ASSERT_EQ(tutorial->Step(), 3);
    const glm::vec2 start = tutorial->CanvasPointOf(tutorial->PointRect1()).value();
    EXPECT_LT(glm::distance(start, FighterPoint(1)), 0.01f) << "from the bought fighter";
    EXPECT_LT(glm::distance(tutorial->CanvasPointOf(tutorial->PointRect2()).value(), FighterPoint(0)), 0.01f)
        << "to the leader";
    Drop({2, 0, 2}, {4, 0, 2});  // a second drop changes nothing
    EXPECT_EQ(tutorial->CanvasPointOf(tutorial->PointRect1()).value(), start);
}

// The first merge moves the tutorial to step 4 even when the hand never showed it: the hand taps
// the get-fighters button while the coins left buy a fighter, then the start button. A first
// drop after it puts the resting hand on the second fighter, where it stays and taps.
TEST_F(TutorialTest, AMergeBeforeTheGestureGoesToTheButtonsThatSpendTheCoinsThenStart) {
    Buy();
    Drop({0, 0, 0}, {1, 0, 0});  // the machine gunner goes straight into the leader
    ASSERT_EQ(BotsParent::Instance(engine)->SquadSize(), 1);
    ASSERT_EQ(tutorial->Step(), 4);
    EXPECT_EQ(tutorial->CurrentState(), 2);
    EXPECT_TRUE(Clicking());
    const UiRect* buy = Find("GetFightersButton")->GetComponent<UiRect>();
    EXPECT_EQ(tutorial->HandScreenPoint().value(), buy->ScreenPosition()) << "200 coins buy two more";

    Buy();
    Drop({0, 0, 0}, {3, 0, 2});
    EXPECT_EQ(tutorial->Step(), 3);
    const glm::vec2 resting = Hand();
    EXPECT_LT(glm::distance(resting, FighterPoint(1)), 0.01f);
    engine.StepSeconds(2, Frame);
    EXPECT_EQ(Hand(), resting) << "the script's step does nothing while the hand rests on a button";
    EXPECT_TRUE(Clicking());
}

// In step 4 the hand stays on the get-fighters button until the coins are spent (or the grid
// is full), then goes to the start button.
TEST_F(TutorialTest, AfterTheFirstMergeTheHandTapsBuyUntilTheCoinsAreSpentThenStart) {
    Buy();
    Drop({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(tutorial->Step(), 4);
    const UiRect* buy = Find("GetFightersButton")->GetComponent<UiRect>();
    const UiRect* start = Find("StartButton")->GetComponent<UiRect>();
    for (int left = 2; left > 0; --left) {
        engine.Step(Frame);
        EXPECT_EQ(tutorial->HandScreenPoint().value(), buy->ScreenPosition()) << left << " to buy";
        Buy();
    }
    engine.Step(Frame);
    EXPECT_EQ(tutorial->HandScreenPoint().value(), start->ScreenPosition()) << "no coins left";
    EXPECT_TRUE(Clicking());
}

// The hand goes while a fighter is dragged, so it never covers it, and comes back after.
TEST_F(TutorialTest, TheHandHidesDuringADragAndComesBackAfter) {
    Buy();
    ASSERT_EQ(tutorial->Step(), 2);
    ASSERT_TRUE(Shown());
    Play("press cell 0 0 0\nwait 2\nmove cell 0 0 1\nwait 5\n");
    EXPECT_FALSE(Shown()) << "hidden while the fighter is held";
    Play("move cell 0 0 2\nwait 5\n");
    EXPECT_FALSE(Shown());
    Play("release cell 0 0 2\nwait 3\n");
    EXPECT_TRUE(Shown()) << "back once it is dropped";
}

// Only the game's first merge leads to the start button: a merge announced later, in the scene
// loaded afresh or in its battle, leaves the hand on the step it is on.
TEST_F(TutorialTest, OnlyTheGamesFirstMergeGoesToTheStartButton) {
    Buy();
    Drop({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(tutorial->Step(), 4);

    LoadScene(engine, SceneName::Game);  // nothing saved: a fresh game again
    engine.StepSeconds(0.3f, Frame);
    tutorial = Tutorial::Instance(engine);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->Step(), 1);
    BroadcastEvent<EventsName::fightersMerged>(engine);
    EXPECT_EQ(tutorial->Step(), 1);
    UIManager::Instance(engine)->OnStart();
    ASSERT_EQ(tutorial->Step(), 5);
    BroadcastEvent<EventsName::fightersMerged>(engine);
    EXPECT_EQ(tutorial->Step(), 5);
}

// The leader dropped on a free cell before any purchase: there is no second fighter to show
// the merge with, so the hand stays on the get-fighters button, and the merge gesture waits for
// the first drop that has one (the bought fighter's).
TEST_F(TutorialTest, ALeadersDropBeforeThePurchaseLeavesTheMergeGestureForTheNextDrop) {
    const glm::vec2 onButton = Hand();
    Drop({1, 0, 0}, {3, 0, 1});
    ASSERT_EQ(BotsParent::Instance(engine)->PlayerBots()[0]->BotModel->Place, PlaceID(3, 0, 1));
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_EQ(Hand(), onButton);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Clicking());
    engine.StepSeconds(1, Frame);
    EXPECT_EQ(Hand(), onButton);
    Buy();  // the tutorial goes on with the next purchase
    EXPECT_EQ(tutorial->Step(), 2);
    Drop({0, 0, 0}, {0, 0, 2});
    EXPECT_EQ(tutorial->Step(), 3);
    EXPECT_LT(glm::distance(tutorial->CanvasPointOf(tutorial->PointRect1()).value(), FighterPoint(1)), 0.01f);
    EXPECT_LT(glm::distance(tutorial->CanvasPointOf(tutorial->PointRect2()).value(), FighterPoint(0)), 0.01f);
}

// After the window changes shape (a resize, a rotation), the hand and its gesture's ends stand
// where what they point at stands now, at every step: a button, grid cells, fighters, the
// steering strip. A gesture starts over from its start.
class TutorialLayoutTest : public TutorialTest, public ::testing::WithParamInterface<int> {
protected:
    glm::vec2 PointOf(const char* name) const {
        return tutorial->CanvasPointOf(Find(name)->GetComponent<UiRect>()).value_or(glm::vec2(-1));
    }
    glm::vec2 Rect(int n) const {
        return tutorial->CanvasPointOf(n == 1 ? tutorial->PointRect1() : tutorial->PointRect2()).value();
    }
};

TEST_P(TutorialLayoutTest, TheHandFollowsTheWindowsShape) {
    const int step = GetParam();
    if (step >= 2) Buy();
    if (step >= 3) Drop({0, 0, 0}, {0, 0, 2});
    if (step >= 4) Drop({0, 0, 2}, {1, 0, 0});
    if (step >= 5) {
        UIManager::Instance(engine)->OnStart();
        engine.StepSeconds(3, Frame);
    }
    ASSERT_EQ(tutorial->Step(), step);
    engine.StepSeconds(0.3f, Frame);  // a gesture is under way
    for (glm::ivec2 shape : {glm::ivec2(960, 540), glm::ivec2(540, 960)}) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        Screen::SetSize(engine, shape.x, shape.y);
        engine.Step(Frame);
        glm::vec2 from, to, hand;
        switch (step) {
            case 1:
                from = CellPoint({0, 0, 0}), to = CellPoint({0, 0, 2});
                hand = PointOf("GetFightersButton");
                break;
            case 2: from = CellPoint({0, 0, 0}), to = CellPoint({0, 0, 2}), hand = from; break;
            case 3: from = FighterPoint(1), to = FighterPoint(0), hand = from; break;
            case 4: from = to = hand = PointOf("GetFightersButton"); break;  // 200 coins left
            default: from = PointOf("SteeringStart"), to = PointOf("SteeringEnd"), hand = from; break;
        }
        EXPECT_LT(glm::distance(Rect(1), from), 1.0f);
        EXPECT_LT(glm::distance(Rect(2), to), 1.0f);
        EXPECT_LT(glm::distance(Hand(), hand), 1.0f + 520 * Frame) << "at most one frame's slide away";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialLayoutTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Step" + std::to_string(info.param); });

TEST_F(TutorialTest, WithoutAnEndPointTheHandIsShownButNeverSlides) {
    tutorial->RemovePoint2(*Find("GestureEnd"));
    Buy();
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_TRUE(Shown());
    const glm::vec2 at = Hand();
    engine.StepSeconds(2, Frame);
    EXPECT_EQ(Hand(), at);
}

TEST_F(TutorialTest, StepsOutsideOneToFiveDoNothing) {
    const glm::vec2 at = Hand();
    for (int n : {0, 6, -1, 100}) tutorial->StartState(n);
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_EQ(Hand(), at);
}

// The first steering ends the tutorial: the hand goes and nothing brings it back.
TEST_F(TutorialTest, TheFirstSteeringEndsIt) {
    Play("click StartButton\nwait 2.2s\n");  // the camera's flight to the battle view
    tutorial->StartState(5);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tutorial->CurrentState(), 1) << "a gesture";
    const glm::vec2 at = tutorial->HandScreenPoint().value();
    const std::string point = std::to_string(at.x) + " " + std::to_string(at.y);
    Play("press " + point + "\nwait 3\nrelease " + point + "\nwait 2\n");  // where the hand points
    EXPECT_FALSE(tutorial->EnabledTutorial());
    EXPECT_FALSE(Shown());
    tutorial->StartState(5);
    engine.StepSeconds(1, Frame);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace boltsquad
