/*
 * Checks actions delayed through routines: when they run, what happens if their owner stops first,
 * and which cases write the "action cant start" line. An owner component starts a routine made by
 * DoAfterSeconds, and stepping the engine by fixed frames moves the wait forward. Tests then read
 * the list of tags that ran and the captured log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// Records the tags of its finished actions in the order they ran, which shows both whether and
// when each one fired.
class Owner : public ComponentOf<Owner> {
public:
    std::vector<std::string> Ran;
    void Schedule(const std::string& tag, float seconds) {
        // The tag is captured by value because the action runs frames after Schedule has returned,
        // when its parameter is gone.
        StartRoutine(ComponentExtensions::DoAfterSeconds(
            *this, [this, tag] { Ran.push_back(tag); }, seconds));
    }
};

class DelayedActionTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    Owner& owner = CreateObject(engine, "owner").AddComponent<Owner>();
};

TEST_F(DelayedActionTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
    owner.Schedule("a", 0);
    EXPECT_TRUE(owner.Ran.empty());
    engine.StepFrames(1, Dt);
    EXPECT_EQ(owner.Ran, std::vector<std::string>{"a"});
    EXPECT_FALSE(log.Contains("action cant start"));
}

TEST_F(DelayedActionTest, ZeroDelayScheduledDuringAFrameWaitsForTheNextOne) {
    struct Scheduler : ComponentOf<Scheduler> {
        int Runs = 0;
        // The routine is started from inside a frame, so the first step must end with Runs still 0
        // and only the second may raise it to 1.
        void OnFirstFrame() override {
            StartRoutine(ComponentExtensions::DoAfterSeconds(
                *this, [this] { ++Runs; }, 0));
        }
    };
    auto& s = CreateObject(engine, "s").AddComponent<Scheduler>();
    engine.StepFrames(1, Dt);
    EXPECT_EQ(s.Runs, 0);
    engine.StepFrames(1, Dt);
    EXPECT_EQ(s.Runs, 1);
}

TEST_F(DelayedActionTest, WaitsScaledSecondsAndFreezesAtTimeScaleZero) {
    owner.Schedule("a", 0.5f);
    // Half a second is 30 frames at this step, so 29 frames (about 0.483 s) stop just short. The
    // 120 frozen frames would cover the rest many times over if they counted. Two more frames pass
    // the mark with one to spare.
    engine.StepFrames(29, Dt);
    EXPECT_TRUE(owner.Ran.empty());
    Time::SetTimeScale(engine, 0);
    engine.StepFrames(120, Dt);
    EXPECT_TRUE(owner.Ran.empty());
    Time::SetTimeScale(engine, 1);
    engine.StepFrames(2, Dt);
    EXPECT_EQ(owner.Ran, std::vector<std::string>{"a"});
}

TEST_F(DelayedActionTest, TwoRoutinesWithTheSameDelayBothRun) {
    owner.Schedule("a", 0.1f);
    owner.Schedule("b", 0.1f);
    engine.StepSeconds(0.2f, Dt);
    // Equal delays must neither replace one another nor swap: the actions run in the order they
    // were scheduled.
    EXPECT_EQ(owner.Ran, (std::vector<std::string>{"a", "b"}));
}

// An action whose owner stops during the wait never runs. The line is written when the owner
// lives on (deactivated, its routines stopped): it asked for an action that did not come. A
// destroyed owner took its actions with it on purpose, and says nothing.
TEST_F(DelayedActionTest, AnActionWhoseOwnerStopsNeverRunsAndALivingOwnerSaysSo) {
    int ran = 0;
    // Stop receives both the object and its component, so each case can end the wait in its own
    // way. Lines is the expected number of log lines and also marks the cases whose object is
    // still alive afterwards.
    struct Case {
        const char* Name;
        void (*Stop)(SceneObject&, Owner&);
        int Lines;
    };
    for (const Case& c :
         {Case{"destroyed", [](SceneObject&o, Owner&) { Destroy(o); }, 0},
          Case{"destroyed with its parent", [](SceneObject&o, Owner&) { Destroy(*o.Parent()); }, 0},
          Case{"deactivated", [](SceneObject&o, Owner&) { o.SetActive(false); }, 1},
          Case{"its routines stopped", [](SceneObject&, Owner&o) { o.StopAllRoutines(); }, 1}}) {
        SCOPED_TRACE(c.Name);
        log.Clear();
        // A fresh parent for each case lets the second one destroy it without touching the
        // fixture's owner or other cases.
        auto& object = CreateObject(engine, "o", &CreateObject(engine, "parent"));
        auto& o = object.AddComponent<Owner>();
        o.StartRoutine(ComponentExtensions::DoAfterSeconds(
            o, [&ran] { ++ran; }, 1));
        // Ten frames are about 0.17 s of the one-second wait, so the routine is stopped while
        // still waiting.
        engine.StepFrames(10, Dt);
        c.Stop(object, o);
        engine.StepFrames(2, Dt);
        EXPECT_EQ(log.Count("action cant start"), c.Lines);
        // Only living objects may be touched here, hence the test on Lines. The two seconds that
        // follow exceed the whole delay, so a routine that resumed on reactivation would show up
        // in ran.
        if (c.Lines) object.SetActive(true);  // the routine is gone for good
        engine.StepSeconds(2, Dt);
        EXPECT_EQ(ran, 0);
    }
}

TEST_F(DelayedActionTest, AGameShutDownDuringTheWaitSaysNothing) {
    {
        Engine other;
        auto& o = CreateObject(engine, "o").AddComponent<Owner>();
        o.Schedule("a", 1);
        other.StepFrames(10, Dt);
    }
    EXPECT_FALSE(log.Contains("action cant start"));
}

TEST_F(DelayedActionTest, TheNamedFormCarriesTheName) {
    owner.StartRoutine(ComponentExtensions::DoAfterSeconds(
        owner, [] {}, 1, "PlayerBot"));
    owner.Object().SetActive(false);
    engine.StepFrames(1, Dt);
    EXPECT_TRUE(log.Contains("PlayerBot action cant start"));
}

TEST_F(DelayedActionTest, ARoutineNeverStartedLogsNothing) {
    {
        // The routine is dropped at the end of the block without being handed to StartRoutine, so
        // no action was ever due and its end stays silent.
        Routine r = ComponentExtensions::DoAfterSeconds(
            owner, [] {}, 1);
    }
    EXPECT_FALSE(log.Contains("action cant start"));
}

TEST_F(DelayedActionTest, AThrowingActionIsNotAnActionThatCouldNotStart) {
    owner.StartRoutine(ComponentExtensions::DoAfterSeconds(
        owner, [] { throw std::runtime_error("bad"); }, 0));
    // The exception must not escape from stepping the engine. It is logged with its own text, and
    // since the action did begin, the line about not starting would be misleading.
    engine.StepFrames(2, Dt);
    EXPECT_FALSE(log.Contains("action cant start"));
    EXPECT_TRUE(log.Contains("bad"));
}

TEST_F(DelayedActionTest, RestartingARoutineIsRefused) {
    Routine r = ComponentExtensions::DoAfterSeconds(
        owner, [] {}, 1);
    EXPECT_THROW(r.Reset(), std::logic_error);
}

}  // namespace
}  // namespace boltsquad
