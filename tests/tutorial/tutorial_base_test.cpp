// The pointing hand's base: showing and hiding, the idle mode, the restarts and their delays.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui.h"
#include "tutorial/tutorial_base.h"

namespace boltsquad {
namespace {

// Steps a tutorial through a small scene, with a start and an end point, a hidden hand and
// scripted input, and checks what it does to the hand. A derived script counts the base's calls,
// which tells a test whether start, idle or training steps ran. SetUp plays one frame, in which
// the start completes and no training runs, so tests begin with 0 trainings. Time passes only when
// a test steps the engine, so idle time and restart delays are measured in frames.
constexpr float Frame = 1.0f / 60.0f;

// A script that only counts the base's calls.
class CountingTutorial : public ComponentOf<CountingTutorial, TutorialBase> {
public:
    int Starts = 0, Idles = 0, Trainings = 0;
    // Copied into the base's completion flag on each start call. While it is false, the base calls
    // the start again in the next frame and holds the training back.
    bool StartDone = true;
    void OnStartTraining() override {
        ++Starts;
        _onStartTrainingComplete = StartDone;
    }
    void OnAFKTraining() override { ++Idles; }
    void Training() override { ++Trainings; }
    // Undoes the start that SetUp's frame completed, so that the next frame calls OnStartTraining
    // again.
    void RestartFromTheBeginning() { _onStartTrainingComplete = false; }
};

class TutorialBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& canvasObject = CreateObject(engine, "Canvas");
        canvasObject.AddComponent<Canvas>();
        auto point = [&](const char* name, glm::vec2 at) -> UiRect& {
            UiRect& rect = CreateObject(name, &canvasObject).AddComponent<UiRect>();
            rect.Place({0, 0}, at, {0, 0});
            return rect;
        };
        start = &point("Start", {100, 200});
        end = &point("End", {600, 200});
        hand = &CreateObject("Hand", &canvasObject);
        handRect = &hand->AddComponent<UiRect>();
        handRect->Place({0, 0}, {0, 0}, {0, 0});
        image = &CreateObject("Picture", hand).AddComponent<Image>("PointingHand");
        hand->SetActive(false);
        // The tutorial sits on an object of its own, outside the hand, so switching the hand off
        // leaves the tutorial's object active and able to show it again.
        tutorial = &CreateObject(engine, "Tutorial").AddComponent<CountingTutorial>();
        tutorial->SetHand(hand, handRect, image);
        tutorial->SetPointRects(start, end);
        engine.StepFrames(1, Frame);
    }
    // (-1, -1) stands for "no point". No test expects the hand there, so a missing point fails the
    // comparison instead of passing unseen.
    glm::vec2 Hand() { return tutorial->HandPoint().value_or(glm::vec2(-1)); }
    bool Shown() { return hand->ActiveSelf(); }
    ScriptedInput& Input() { return engine.System<ScriptedInput>(); }
    // The frame that the next Step plays.
    std::int64_t Next() { return engine.Time().FrameCount; }

    Engine engine;
    UiRect* start = nullptr;
    UiRect* end = nullptr;
    SceneObject* hand = nullptr;
    UiRect* handRect = nullptr;
    Image* image = nullptr;
    CountingTutorial* tutorial = nullptr;
};

TEST_F(TutorialBaseTest, TheScriptRunsEveryFrameOnceItsStartIsComplete) {
    tutorial->StartDone = false;
    tutorial->RestartFromTheBeginning();
    const int trainings = tutorial->Trainings;
    engine.StepFrames(3, Frame);
    EXPECT_EQ(tutorial->Trainings, trainings);
    EXPECT_GE(tutorial->Starts, 3);
    tutorial->StartDone = true;
    engine.StepFrames(4, Frame);
    EXPECT_EQ(tutorial->Trainings, trainings + 3);  // the frame that completed the start ran no training
}

TEST_F(TutorialBaseTest, TheHandIsShownExactlyWhileTrainingIsEnabled) {
    EXPECT_FALSE(Shown());
    tutorial->EnableTraining();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(tutorial->HandScreenPoint());
    tutorial->DisableTraining();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tutorial->HandScreenPoint());
    tutorial->EnableTraining();
    tutorial->EnableTutorial();  // neither shows nor hides
    EXPECT_TRUE(Shown());
    tutorial->DisableTutorial();
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialBaseTest, NothingRunsWhileTheTutorialIsDisabledEvenWithTheHandShown) {
    for (TrainingMode mode : {TrainingMode::training, TrainingMode::onAFKTraining}) {
        tutorial->SetTrainingMode(mode);
        // Must come before EnableTraining, because disabling the tutorial also hides the hand. The
        // 6 s that follow are longer than the 5 idle seconds, so the idle mode would have had time
        // to act if it were running.
        tutorial->DisableTutorial();
        tutorial->EnableTraining();
        engine.StepSeconds(6, Frame);
        EXPECT_EQ(tutorial->Trainings, 0);
        EXPECT_EQ(tutorial->Idles, 0);
        EXPECT_EQ(tutorial->IdleTime(), 0);
        EXPECT_TRUE(Shown()) << "nothing hides it either";
    }
}

// Each kind of input, held for a frame, counts as the player being active.
struct ActiveInput {
    const char* Name;
    // Begin and End write into the input script for a frame that is yet to be played. The lambdas
    // below capture nothing, which is what lets them convert to plain function pointers.
    void (*Begin)(ScriptedInput&, std::int64_t frame);
    void (*End)(ScriptedInput&, std::int64_t frame);
};

class IdleModeTest : public TutorialBaseTest, public ::testing::WithParamInterface<ActiveInput> {};

TEST_P(IdleModeTest, TheHandComesAfterFiveIdleSecondsAndAnyInputHidesItAndRestartsTheCount) {
    tutorial->SetTrainingMode(TrainingMode::onAFKTraining);
    // 4.9 s stays just under the 5 s limit and the next 0.2 s takes the total to 5.1 s, so the
    // hand has to appear between the two checks.
    engine.StepSeconds(4.9f, Frame);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tutorial->Idles, 0);
    engine.StepSeconds(0.2f, Frame);
    EXPECT_TRUE(Shown());
    const int idles = tutorial->Idles;
    EXPECT_GE(idles, 1);
    engine.StepFrames(10, Frame);
    EXPECT_EQ(tutorial->Idles, idles + 10) << "every idle frame after the hand came";

    // Next() is read at the moment of the call, so the input falls on the very frame that the
    // following step plays. Read any earlier, it would name a frame already past.
    GetParam().Begin(Input(), Next());
    engine.StepFrames(1, Frame);
    EXPECT_FALSE(Shown()) << "hidden in the first frame with input";
    EXPECT_EQ(tutorial->GetHandState(), HandState::down);
    EXPECT_EQ(tutorial->IdleTime(), 0);
    GetParam().End(Input(), Next());
    engine.StepFrames(2, Frame);
    // With the two frames before it this makes about 4.83 s, still under 5 even if the count ran
    // from the release. The last 0.3 s passes the limit even if the count began only after those
    // two frames: 4.8 + 0.3 = 5.1 s.
    engine.StepSeconds(4.8f, Frame);
    EXPECT_FALSE(Shown()) << "the idle time started again from 0";
    engine.StepSeconds(0.3f, Frame);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(tutorial->Trainings, 0) << "the idle mode never runs the training step";
}

// The vertical axis uses -0.5 to show that a negative, partial value counts as input too. The last
// function turns each Name into part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, IdleModeTest,
    ::testing::Values(
        ActiveInput{"Horizontal", [](ScriptedInput& in, std::int64_t f) { in.SetAxis(f, "Horizontal", 1); },
                    [](ScriptedInput& in, std::int64_t f) { in.SetAxis(f, "Horizontal", 0); }},
        ActiveInput{"Vertical", [](ScriptedInput& in, std::int64_t f) { in.SetAxis(f, "Vertical", -0.5f); },
                    [](ScriptedInput& in, std::int64_t f) { in.SetAxis(f, "Vertical", 0); }},
        ActiveInput{"PointerMoves",
                    [](ScriptedInput& in, std::int64_t f) {
                        // Nothing has to end this input: a pointer that stays where it was moved
                        // to is idle again.
                        in.Move(f, {300, 300});
                    },
                    [](ScriptedInput&, std::int64_t) {}},
        ActiveInput{"KeyHeld", [](ScriptedInput& in, std::int64_t f) { in.KeyDown(f, "Space"); },
                    [](ScriptedInput& in, std::int64_t f) { in.KeyUp(f, "Space"); }},
        ActiveInput{"ButtonHeld",
                    [](ScriptedInput& in, std::int64_t f) {
                        in.Press(f, {0, 0});
                    },
                    [](ScriptedInput& in, std::int64_t f) { in.Release(f); }}),
    [](const ::testing::TestParamInfo<ActiveInput>& info) { return std::string(info.param.Name); });

TEST_F(TutorialBaseTest, TwoRestartsWithinTheDelayMakeOne) {
    tutorial->RestartTutorialWithDelay();
    EXPECT_FALSE(tutorial->CanDoRestart());
    engine.StepSeconds(0.3f, Frame);
    tutorial->RestartTutorialWithDelay();  // refused: one is pending
    // Now 0.62 s after the first call but only 0.32 s after the second. The restart has run by
    // this time, so the second call did not push it back.
    engine.StepSeconds(0.32f, Frame);
    EXPECT_TRUE(tutorial->CanDoRestart());
    EXPECT_EQ(Hand(), tutorial->CanvasPointOf(start).value()) << "the restart put the hand at the start";
    EXPECT_EQ(tutorial->GetHandState(), HandState::none);
    handRect->SetAnchoredPosition(
        {900, 900});  // anything that moved it from now on would be a second restart
    // Ends 0.82 s after the second call, longer than the 0.62 s in which the first one's restart
    // came, so a restart from the second would have moved the hand off (900, 900) by now.
    engine.StepSeconds(0.5f, Frame);
    EXPECT_EQ(Hand(), glm::vec2(900, 900)) << "the second call made no restart";
    EXPECT_EQ(tutorial->GetHandState(), HandState::oldLogic) << "the hand resumed 0.4 s after the restart";
}

TEST_F(TutorialBaseTest, ARestartWithoutAnImageMovesTheHandButLeavesItsState) {
    // Only the image is taken away. The restart still places the hand through its rect, but the
    // state stays RectMove instead of passing through none to oldLogic.
    tutorial->SetHand(hand, handRect, nullptr);
    tutorial->SetState(HandState::RectMove);
    tutorial->RestartTutorialWithDelay();
    engine.StepSeconds(0.7f, Frame);
    EXPECT_EQ(Hand(), tutorial->CanvasPointOf(start).value());
    EXPECT_EQ(tutorial->GetHandState(), HandState::RectMove);

    tutorial->SetPoint2(end->Object());
    tutorial->SetPoint1(end->Object());  // sets the start point and asks for a delayed restart
    // Acts at once: no frame is stepped before the checks, so the hand's new place cannot come
    // from the delayed restart that SetPoint1 asked for. Both points are now the end, away from
    // where the first restart left the hand.
    tutorial->RestartTutorial();
    EXPECT_EQ(Hand(), tutorial->CanvasPointOf(end).value());
    EXPECT_EQ(tutorial->GetHandState(), HandState::RectMove);
}

TEST_F(TutorialBaseTest, RestartsNeedTheirPoints) {
    tutorial->SetPointRects(nullptr, end);
    tutorial->RestartTutorialWithDelay();
    EXPECT_TRUE(tutorial->CanDoRestart()) << "without a start on the screen nothing is pending";
    // A place that belongs to neither point, so any restart, immediate or delayed, would show as a
    // move within the second that follows.
    handRect->SetAnchoredPosition({5, 5});
    tutorial->RestartTutorial();  // no start point either
    engine.StepSeconds(1, Frame);
    EXPECT_EQ(Hand(), glm::vec2(5, 5));
}

TEST_F(TutorialBaseTest, SetStateHidesTheHandAndMoveRemembersTheStartThatClickRestores) {
    tutorial->EnableTraining();
    // The start point has to be set before the Move state, which remembers the point current at
    // that time. Point 1 is then changed to the end, so that Click has something to restore.
    tutorial->SetPoint1(start->Object());
    tutorial->SetState(HandState::Move);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tutorial->EnabledTraining());
    tutorial->SetPoint1(end->Object());
    tutorial->SetState(HandState::Click);
    EXPECT_EQ(tutorial->Point1(), &start->Object());
}

TEST_F(TutorialBaseTest, TheDefaultPointIsTheStartWhenThereIsOne) {
    LogCapture log;
    tutorial->GoToDefaultPoint();
    EXPECT_TRUE(log.Contains("Tutorial default point is not found"));
    // SetUp gave the tutorial only the points' rects, which do not count as a current point 1, so
    // it is still null after the failed call.
    EXPECT_EQ(tutorial->Point1(), nullptr);
    tutorial->SetDefaultPoint(&end->Object());
    tutorial->GoToDefaultPoint();
    EXPECT_EQ(tutorial->Point1(), &end->Object());
    EXPECT_FALSE(tutorial->CanDoRestart()) << "a delayed restart is on its way";
}

TEST_F(TutorialBaseTest, RemovingAPointClearsTheCurrentOne) {
    tutorial->AddPoint1(start->Object());
    tutorial->AddPoint2(end->Object());
    // Made current just before it is removed, so the null checked afterwards comes from the
    // removal and not from a point that was never set.
    tutorial->SetPoint2(end->Object());
    tutorial->RemovePoint2(end->Object());
    EXPECT_EQ(tutorial->Point2(), nullptr);
    tutorial->SetPoint1(start->Object());
    tutorial->RemovePoint1(start->Object());
    EXPECT_EQ(tutorial->Point1(), nullptr);
}

// A second tutorial in the scene removes itself; the first stays the registered one.
TEST_F(TutorialBaseTest, OneInstance) {
    CountingTutorial& second = CreateObject(engine, "Second").AddComponent<CountingTutorial>();
    EXPECT_EQ(TutorialBase::InstanceBase(engine), tutorial);
    // The handle turns false once its object is destroyed. `second` is a plain reference and must
    // not be used after the step that removes it.
    Handle<SceneObject> secondObject(second.Object());
    engine.StepFrames(1, Frame);
    EXPECT_FALSE(secondObject);
}

}  // namespace
}  // namespace boltsquad
