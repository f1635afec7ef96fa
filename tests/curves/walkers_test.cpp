/*
 * Checks how things move along a path: first WalkPath, which advances a progress value in 0..1 and
 * decides what happens at the ends, then the three components that move their objects with time.
 * In the component tests a follower gets its path and mostly a duration, the engine is stepped by
 * a known time, and progress, direction and placement are compared with the path's own points.
 * With a duration of one second the frame time is also the step in progress, so the expected
 * numbers can be worked out by hand. Refused durations, parents with their own placement and
 * walkers that have already arrived are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "curves/curve_follower.h"
#include "curves/curve_support.h"
#include "curves/path_follower.h"
#include "curves/spline_crawler.h"
#include "curves_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Same idea as a vector comparison with one tolerance, but split by axis so that the message tells
// which axis failed.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One call of WalkPath and its outcome. Step is a length and is not negative in the table; Forward
// gives its sign. Both progress and direction are outputs, so both have an expected value.
struct WalkCase {
    float Progress;
    bool Forward;
    float Step;
    PathEnd End;
    float Expected;
    bool ExpectedForward;
};

TEST(WalkPathTest, EveryStepLandsInsideThePathWithTheRightDirection) {
    // Bounce folds the path at its ends: 0.9 + 2.3 = 3.2 becomes 2 - 3.2 = -1.2, then 1.2, then 2
    // - 1.2 = 0.8, after three turns and so going back. Wrap keeps the fraction, so landing on
    // exactly 2 gives 0, not 1. Stop holds at 1 when going forward, but a walker going back by 2.3
    // from 0.1 turns at the start and comes out at 0.2.
    const std::vector<WalkCase> cases = {
        {0.5f, true, 0.25f, PathEnd::Stop, 0.75f, true},
        {0.9f, true, 0.2f, PathEnd::Bounce, 0.9f, false},  // turns at the end
        {0.9f, true, 0.2f, PathEnd::Wrap, 0.1f, true},
        {0.9f, true, 0.2f, PathEnd::Stop, 1, true},
        {0.1f, false, 0.2f, PathEnd::Wrap, 0.1f, true},  // going back, every walker turns at the start
        // Steps longer than the path: wrapped by the fractional part, turned as often as needed.
        {0.9f, true, 2.3f, PathEnd::Wrap, 0.2f, true},
        {0.5f, true, 1.5f, PathEnd::Wrap, 0, true},
        {0.9f, true, 1.5f, PathEnd::Bounce, 0.4f, true},   // turned at 1 and at 0
        {0.9f, true, 2.3f, PathEnd::Bounce, 0.8f, false},  // at 1, 0 and 1 again
        {0.1f, false, 1.5f, PathEnd::Bounce, 0.6f, false},
        {0.1f, false, 2.3f, PathEnd::Stop, 0.2f, true},
        {0.5f, true, 7, PathEnd::Stop, 1, true},
    };
    for (const WalkCase& c : cases) {
        // WalkPath changes both arguments in place, so it works on copies and the case stays
        // intact for the message.
        float progress = c.Progress;
        bool forward = c.Forward;
        WalkPath(progress, forward, c.Step, c.End);
        EXPECT_NEAR(progress, c.Expected, 1e-5f) << c.Progress << " by " << c.Step << " end " << int(c.End);
        EXPECT_EQ(forward, c.ExpectedForward) << c.Progress << " by " << c.Step << " end " << int(c.End);
    }
}

// Below a step of 1 the ends are met the simple way: minus 1, 2 minus the progress, negated.
TEST(WalkPathTest, StepsBelowOneMeetTheEndsTheSimpleWay) {
    for (float step : {0.1f, 0.3f, 0.77f, 0.999f}) {
        // Each start lies closer to its end than the smallest step, so the end is met in every
        // pass: 0.95 + 0.1 = 1.05 wraps to 0.05 or bounces to 0.95, and 0.02 - 0.1 turns into
        // 0.08.
        float wrapped = 0.95f, bounced = 0.95f, back = 0.02f;
        bool forward = true, bouncedForward = true, backForward = false;
        WalkPath(wrapped, forward, step, PathEnd::Wrap);
        WalkPath(bounced, bouncedForward, step, PathEnd::Bounce);
        WalkPath(back, backForward, step, PathEnd::Bounce);
        // Exact equality on purpose: the expected side does the same float operations in the same
        // order, so even the rounding has to agree.
        EXPECT_EQ(wrapped, (0.95f + step) - 1) << step;
        EXPECT_EQ(bounced, 2 - (0.95f + step)) << step;
        EXPECT_EQ(back, -(0.02f - step)) << step;
    }
}

using WalkerTest = testing::CurvesTest;
using testing::TwoCurves;

TEST_F(WalkerTest, FromNineTenthsByAFifthEachModeMeetsTheEndItsWay) {
    BezierSpline& spline = MakeSpline(TwoCurves);
    struct Case {
        PathFollower::SplineWalkerMode Mode;
        float Expected;
        bool Forward;
    };
    // With a duration of 1, a frame of 0.2 s takes 0.9 to 1.1. PingPong folds that to 0.9 going
    // back, Loop wraps it to 0.1, and Once holds at 1.
    for (const Case& c : std::vector<Case>{{PathFollower::SplineWalkerMode::PingPong, 0.9f, false},
                                           {PathFollower::SplineWalkerMode::Loop, 0.1f, true},
                                           {PathFollower::SplineWalkerMode::Once, 1, true}}) {
        SceneObject& walker = CreateObject(engine, "walker");
        PathFollower& follower = walker.AddComponent<PathFollower>();
        follower.spline = &spline;
        follower.duration = 1;
        follower.mode = c.Mode;
        follower.progress = 0.9f;
        engine.Step(0.2f);
        EXPECT_NEAR(follower.progress, c.Expected, 1e-5f) << EnumName(c.Mode);
        EXPECT_EQ(follower.goingForward, c.Forward) << EnumName(c.Mode);
        ExpectNear(walker.LocalPosition(), spline.GetPoint(follower.progress), EnumName(c.Mode));
        // The object goes at the end of the next frame, after this walker's checks are done.
        Destroy(walker);
    }
}

TEST_F(WalkerTest, ACrawlerModeAboveLoopWalksBackAndForth) {
    BezierSpline& spline = MakeSpline(TwoCurves);
    SplineCrawler& crawler = CreateObject(engine, "crawler").AddComponent<SplineCrawler>();
    crawler.spline = &spline;
    // A value past the named modes. It has to act as a bounce: 1.1 folds back to 0.9 and the
    // direction flips. The duration is left at its default, and the expected 0.9 holds for one
    // second.
    crawler.mode = static_cast<SplineCrawler::SplineWalkerMode>(2);
    crawler.progress = 0.9f;
    engine.Step(0.2f);
    EXPECT_NEAR(crawler.progress, 0.9f, 1e-5f);
    EXPECT_FALSE(crawler.goingForward);
}

TEST_F(WalkerTest, ACurveFollowerIsFinishedOneFrameAfterItsLastMove) {
    SceneObject& curveObject = CreateObject(engine, "curve");
    BezierCurve& curve = curveObject.AddComponent<BezierCurve>();
    curve.points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    SceneObject& runner = CreateObject(engine, "runner");
    CurveFollower& follower = runner.AddComponent<CurveFollower>();
    follower.curve = &curve;
    follower.duration = 1;
    struct Frame {
        float Progress;
        bool Finished;
    };
    // Quarters are exact in binary, so progress reaches 1 on the fourth frame without rounding.
    // That frame still places the runner; finished is set on the fifth, which finds progress
    // already at 1.
    const std::vector<Frame> frames = {{0.25f, false}, {0.5f, false}, {0.75f, false},
                                       {1, false},     {1, true},     {1, true}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(follower.progress, frames[i].Progress) << "frame " << i + 1;
        EXPECT_EQ(follower.finished, frames[i].Finished) << "frame " << i + 1;
    }
    ExpectNear(runner.Position(), {3, 0, 0}, "at the curve's end");
}

// The curve gives world points; a follower under a moved, scaled parent still stands on them.
TEST_F(WalkerTest, ACurveFollowerUnderAParentStandsOnTheCurve) {
    SceneObject& curveObject = CreateObject(engine, "curve");
    curveObject.SetPosition({-2, 1, 0});
    BezierCurve& curve = curveObject.AddComponent<BezierCurve>();
    curve.points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    SceneObject& parent = CreateObject(engine, "parent");
    parent.SetPosition({10, 0, 5});
    parent.SetLocalScale(glm::vec3(2));
    // The turn and the scale expose a world point written as a local one. The curve's end is (1,
    // 1, 0) in the world; taken as local it would land at (10, 2, 3).
    parent.SetEulerAngles({0, 90, 0});
    SceneObject& runner = CreateObject(engine, "runner", &parent);
    CurveFollower& follower = runner.AddComponent<CurveFollower>();
    follower.curve = &curve;
    follower.duration = 1;
    for (int frame = 1; frame <= 4; ++frame) {
        engine.Step(0.25f);
        // Position is the world position. It is checked on each frame, since one right end point
        // would not prove the way there.
        ExpectNear(runner.Position(), curve.GetPoint(follower.progress), "frame " + std::to_string(frame));
    }
}

// A duration that is not positive would step by an infinity or by not-a-number: the walker
// stays where it is and says so once.
TEST_F(WalkerTest, AWalkerWithoutAPositiveDurationStaysPutAndWarnsOnce) {
    BezierSpline& spline = MakeSpline(TwoCurves);
    SceneObject& curveObject = CreateObject(engine, "curve");
    BezierCurve& curve = curveObject.AddComponent<BezierCurve>();
    curve.points = {TwoCurves.begin(), TwoCurves.begin() + 4};
    // Lets the three component types, which have no common base in use here, run through one loop.
    // The pointer that Add returns leads into the component, so it must not be read after the
    // object is destroyed.
    struct Walker {
        const char* Kind;
        std::function<float*(SceneObject&, float)> Add;  // adds the walker, answers its progress
    };
    const std::vector<Walker> walkers = {
        {"CurveFollower",
         [&](SceneObject& o, float d) {
             auto& w = o.AddComponent<CurveFollower>();
             w.curve = &curve, w.duration = d;
             return &w.progress;
         }},
        {"PathFollower",
         [&](SceneObject& o, float d) {
             auto& w = o.AddComponent<PathFollower>();
             // Loop leaves no end to stop at, so a walker that stays put does so because of its
             // duration.
             w.spline = &spline, w.duration = d, w.mode = PathFollower::SplineWalkerMode::Loop;
             return &w.progress;
         }},
        {"SplineCrawler",
         [&](SceneObject& o, float d) {
             auto& w = o.AddComponent<SplineCrawler>();
             w.spline = &spline, w.duration = d, w.mode = SplineCrawler::SplineWalkerMode::Loop;
             return &w.progress;
         }},
    };
    for (const Walker& kind : walkers)
        for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            SceneObject& object = CreateObject(engine, "walker");
            // (7, 7, 7) is on neither path, so a single placement by the walker would show.
            object.SetPosition({7, 7, 7});
            const float* progress = kind.Add(object, duration);
            LogCapture log;
            // Ten frames would give ten warnings if the walker did not remember that it had
            // warned. NaN is among the durations because a test for duration <= 0 is false for it.
            engine.StepFrames(10);
            const std::string what = std::string(kind.Kind) + " with duration " + std::to_string(duration);
            EXPECT_EQ(*progress, 0) << what;
            EXPECT_EQ(object.Position(), glm::vec3(7)) << what;
            EXPECT_EQ(log.Count("cannot move along a path"), 1) << what;
            Destroy(object);
            // Destruction waits for the end of a frame; a step of zero seconds carries it out
            // without passing time, so the next walker starts alone.
            engine.Step(0);
        }
}

// The crawler turns its right axis along the path, and where the path has no direction it
// keeps the rotation it has.
TEST_F(WalkerTest, ACrawlerLookingForwardTurnsAlongThePath) {
    BezierSpline& spline = MakeSpline(TwoCurves);
    SceneObject& object = CreateObject(engine, "crawler");
    SplineCrawler& crawler = object.AddComponent<SplineCrawler>();
    crawler.spline = &spline;
    crawler.LookForward = true;
    // At 0.5 the two curves meet with the same tangent, (1, -2, 0), so it does not matter which of
    // them is asked. The last entry is the final leg from (5, -2, 0) to (6, 0, 0).
    const std::vector<std::pair<float, glm::vec3>> frames = {
        {0.25f, {1, 0, 0}},                           // the top of the hump
        {0.5f, glm::normalize(glm::vec3(1, -2, 0))},  // down into the dip
        {0.75f, {1, 0, 0}},                           // the bottom of the dip
        {1, glm::normalize(glm::vec3(1, 2, 0))},      // up to the end
    };
    for (auto [progress, right] : frames) {
        engine.Step(0.25f);
        // An assertion that ends the test: the position and axis below are expected for exactly
        // this progress and would only add noise if it were wrong.
        ASSERT_FLOAT_EQ(crawler.progress, progress);
        ExpectNear(object.Position(), spline.GetPoint(progress), "position at " + std::to_string(progress));
        ExpectNear(object.Right(), right, "right axis at " + std::to_string(progress));
    }

    BezierSpline& still = MakeSpline(std::vector<glm::vec3>(4, glm::vec3(1, 2, 3)));
    crawler.spline = &still;
    // The crawler stands at progress 1 by now, so it is reset before it goes along the new spline.
    crawler.Reset();
    // A rotation other than the default, so that a crawler that falls back to no rotation at all
    // is caught as well.
    object.SetEulerAngles({0, 0, 30});
    const glm::quat before = object.Rotation();
    engine.StepFrames(3, 0.25f);
    EXPECT_EQ(object.Rotation(), before);
    ExpectNear(object.Position(), {1, 2, 3}, "on the still spline");
}

// Once stops at exactly 1 and keeps placing the crawler at the end; past 1 it does nothing.
TEST_F(WalkerTest, ACrawlerThatRanOnceKeepsToTheEnd) {
    BezierSpline& spline = MakeSpline(TwoCurves);
    SceneObject& object = CreateObject(engine, "crawler");
    SplineCrawler& crawler = object.AddComponent<SplineCrawler>();
    crawler.spline = &spline;
    engine.StepFrames(90);
    EXPECT_EQ(crawler.progress, 1);
    // Moved away by hand: at exactly 1 the next frame must write the end position again.
    object.SetPosition({0, 9, 0});
    engine.Step(1.0f / 60);
    ExpectNear(object.Position(), {6, 0, 0}, "back at the end");
    // Beyond 1 the frame neither places the object nor brings progress back to 1.
    crawler.progress = 1.5f;
    object.SetPosition({0, 9, 0});
    engine.Step(1.0f / 60);
    EXPECT_EQ(object.Position(), glm::vec3(0, 9, 0));
    EXPECT_EQ(crawler.progress, 1.5f);
}

}  // namespace
}  // namespace boltsquad
