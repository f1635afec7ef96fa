/*
 * Checks when coroutines and repeating calls owned by a component run, and when they are dropped.
 * The tests start them on a component, step the engine by frames of Dt and count the runs. Scaled
 * waits follow the engine's time scale and unscaled ones do not. Destroying or deactivating the
 * owner ends its routines for good.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

class Waiter : public ComponentOf<Waiter> {
public:
    int Runs = 0;
    bool Disposed = false;
    // Tells a finished routine from one dropped in the middle. The guard lives in the coroutine's
    // frame, so its destructor also runs when a suspended routine is destroyed; Finished is then
    // still false and the owner is marked, which means the owner must still be alive at that
    // moment.
    struct Guard {
        Waiter* Owner;
        bool* Finished;
        ~Guard() {
            if (!*Finished) Owner->Disposed = true;
        }
    };
    Routine Wait(float seconds) {
        // Declared before the guard, and so destroyed after it, because the guard's destructor
        // reads this flag through a pointer.
        bool finished = false;
        Guard guard{this, &finished};
        co_await WaitSeconds{seconds};
        ++Runs;
        finished = true;
    }
    Routine WaitUnscaled(float seconds) {
        co_await WaitUnscaledSeconds{seconds};
        ++Runs;
    }
};

TEST_F(EngineTest, RoutinesWaitScaledTimeAndFreezeAtTimeScaleZero) {
    auto& w = CreateObject(engine, "w").AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0.05f));
    EXPECT_EQ(w.Runs, 0) << "never inside the starting call";
    Time::SetTimeScale(engine, 0);
    engine.StepFrames(100, Dt);
    EXPECT_EQ(w.Runs, 0);
    Time::SetTimeScale(engine, 1);
    engine.StepFrames(2, Dt);
    EXPECT_EQ(w.Runs, 0);
    engine.Step(Dt);
    EXPECT_EQ(w.Runs, 1) << "0.05 s is three frames of 1/60 s";
}

// At each time scale the unscaled wait of 0.05 s ends on the third frame of 1/60 s.
TEST_F(EngineTest, UnscaledWaitsCountRealTimeAtAnyTimeScale) {
    for (float scale : {0.0f, 0.5f, 1.0f, 4.0f}) {
        auto& w = CreateObject(engine, "w").AddComponent<Waiter>();
        Time::SetTimeScale(engine, scale);
        w.StartRoutine(w.WaitUnscaled(0.05f));
        engine.StepFrames(2, Dt);
        EXPECT_EQ(w.Runs, 0) << "time scale " << scale;
        engine.Step(Dt);
        EXPECT_EQ(w.Runs, 1) << "time scale " << scale;
    }
}

TEST_F(EngineTest, ZeroDelayRunsOnTheNextFrame) {
    auto& w = CreateObject(engine, "w").AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0));
    EXPECT_EQ(w.Runs, 0);
    engine.Step(Dt);
    EXPECT_EQ(w.Runs, 1);
}

TEST_F(EngineTest, RoutineOfADestroyedOrDeactivatedOwnerNeverRunsAndIsDisposed) {
    for (bool destroy : {true, false}) {
        auto& o = CreateObject(engine, "w");
        auto& w = o.AddComponent<Waiter>();
        w.StartRoutine(w.Wait(0.1f));
        // After the destroying branch w may no longer be touched, so that case is checked through
        // the handle and the routine count alone.
        Handle<Waiter> h(w);
        if (destroy) Destroy(o);
        else o.SetActive(false);
        engine.StepFrames(20, Dt);
        if (!destroy) {
            EXPECT_EQ(w.Runs, 0);
            EXPECT_TRUE(w.Disposed);
            o.SetActive(true);
            engine.StepFrames(20, Dt);
            EXPECT_EQ(w.Runs, 0) << "a disposed routine does not come back";
        } else {
            EXPECT_FALSE(h);
        }
        EXPECT_EQ(engine.Routines().Count(), 0u);
    }
}

TEST_F(EngineTest, RoutineOfAnObjectSwitchedOffAndOnBetweenTwoAdvancesIsDisposed) {
    auto& o = CreateObject(engine, "w");
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0.05f));
    o.SetActive(false);
    o.SetActive(true);
    // No frame has been stepped yet, so the routine must be dropped by the switching off itself;
    // waiting for the next advance would find the owner active again and miss it.
    EXPECT_TRUE(w.Disposed);
    engine.StepFrames(10, Dt);
    EXPECT_EQ(w.Runs, 0);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(EngineTest, RoutinesCannotStartOver) {
    auto& w = CreateObject(engine, "w").AddComponent<Waiter>();
    Routine r = w.Wait(1);
    EXPECT_THROW(r.Reset(), std::logic_error);
}

TEST_F(EngineTest, RepeatingCallFirstAfterItsDelayThenEveryInterval) {
    class Ticker : public ComponentOf<Ticker> {
    public:
        std::vector<std::int64_t> Frames;
        void Tick() { Frames.push_back(Time::FrameCount(EngineOf(*this))); }
    };
    auto& t = CreateObject(engine, "t").AddComponent<Ticker>();
    t.InvokeRepeating(&Ticker::Tick, 0.1f, 0.05f);  // 6 frames, then every 3
    // Thirteen steps cover frames 0 to 12. The calls fall on 5, 5 + 3 = 8 and 11; the next would
    // be on 14.
    engine.StepFrames(13, Dt);
    std::vector<std::int64_t> expected = {5, 8, 11};  // added between frames: frame 0 counts
    EXPECT_EQ(t.Frames, expected);
    t.CancelInvoke();
    engine.StepFrames(10, Dt);
    EXPECT_EQ(t.Frames, expected);
}

// With an interval of zero or less the next call is due at once, so a loop catching up on due
// calls within one frame would never end. The cases also stop time, where the first call must
// still come because its delay is zero.
TEST_F(EngineTest, RepeatingCallWithoutAnIntervalRunsAtMostOnceAFrame) {
    class Counter : public ComponentOf<Counter> {
    public:
        int Calls = 0;
        void Tick() { ++Calls; }
    };
    struct Case {
        float interval;
        float timeScale;
    };
    for (Case c : {Case{0, 1}, Case{0, 0}, Case{-1, 1}, Case{-1, 0}}) {
        SCOPED_TRACE("interval " + std::to_string(c.interval) + ", time scale " +
                     std::to_string(c.timeScale));
        auto& counter = CreateObject(engine, "c").AddComponent<Counter>();
        counter.InvokeRepeating(&Counter::Tick, 0, c.interval);
        Time::SetTimeScale(engine, c.timeScale);
        engine.StepFrames(5, Dt);
        EXPECT_LE(counter.Calls, 5);
        EXPECT_GE(counter.Calls, 1);
        // Time scale belongs to the engine that all cases share, and the old counter would go on
        // ticking, so both are cleared away before the next case.
        Time::SetTimeScale(engine, 1);
        Destroy(counter.Object());
        engine.Step(Dt);
    }
}

}  // namespace
}  // namespace boltsquad
