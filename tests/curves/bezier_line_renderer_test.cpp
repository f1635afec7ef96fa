#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/bezier_line_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace boltsquad {
namespace {

using EraseMode = BezierLineRenderer::EraseMode;
constexpr float Dt = 1.0f / 60;
const Colour Red(1, 0, 0, 1);

// A trail over a straight path from (1, 0, 0) to (7, 0, 0), on a line authored red, tapering
// from 0.1 to 0.3, and half transparent at its end.
class TrailTest : public ::testing::Test {
protected:
    TrailTest() {
        spline.Points = {{1, 0, 0}, {3, 0, 0}, {5, 0, 0}, {7, 0, 0}};
        trail.spline = &spline;
    }
    // The line as authored, before the trail on its object is created and takes it in.
    static LineRenderer& AuthoredLine(SceneObject& object) {
        LineRenderer& line = object.AddComponent<LineRenderer>();
        line.WidthCurve = Authored;
        line.ColourGradient = Gradient({{glm::vec3(Red), 0}, {glm::vec3(Red), 1}}, {{1, 0}, {0.5f, 1}});
        return line;
    }
    // Steps until the trail is complete; answers the frames it took.
    int DrawWhole() {
        int frames = 0;
        while (trail.progress < 1 && frames < 10000) engine.Step(Dt), ++frames;
        return frames;
    }
    // A trail of `count` points that is complete but not yet erasing.
    void Complete(std::size_t count) {
        trail.pointList.assign(count, glm::vec3(2, 0, 0));
        trail.progress = 1;
    }
    float StartAlpha() const { return line.StartColour().w; }

    inline static const Curve Authored = Curve::Linear(0, 0.1f, 1, 0.3f);
    Engine engine;
    BezierSpline& spline = CreateObject(engine, "spline").AddComponent<BezierSpline>();
    SceneObject& object = CreateObject(engine, "trail");
    LineRenderer& line = AuthoredLine(object);
    BezierLineRenderer& trail = object.AddComponent<BezierLineRenderer>();
};

TEST_F(TrailTest, CreationTakesTheAuthoredLineAndResets) {
    EXPECT_EQ(trail.lineRenderer.Get(), &line);
    EXPECT_EQ(trail.originalSize, Authored);
    EXPECT_EQ(trail.originalAlpha.size(), 2u);
    EXPECT_EQ(trail.originalAlpha[1].Alpha, 0.5f);
    EXPECT_EQ(line.StartColour(), Colour(1));  // resetColor
    EXPECT_EQ(line.EndColour(), Colour(1));
}

TEST_F(TrailTest, FourSamplesAFrameDrawThePathInAboutASecond) {
    engine.Step(Dt);
    EXPECT_EQ(trail.pointList.size(), 5u);  // the first control point and four samples
    EXPECT_EQ(trail.pointList.front(), glm::vec3(1, 0, 0));
    engine.Step(Dt);
    EXPECT_EQ(trail.pointList.size(), 9u);
    EXPECT_EQ(line.Positions(), trail.pointList);
    const int frames = 2 + DrawWhole();
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(trail.pointList.size(), 1u + 4u * static_cast<unsigned>(frames));
    EXPECT_EQ(trail.maxPoints, 1 + 4 * frames);
    EXPECT_NEAR(trail.pointList.back().x, 7, 1e-4f);
    engine.Step(Dt);
    EXPECT_EQ(trail.progress, BezierLineRenderer::Erasing);
}

TEST_F(TrailTest, AFirstControlPointAtTheOriginIsLeftOut) {
    spline.Points.front() = glm::vec3(0);
    engine.Step(Dt);
    ASSERT_EQ(trail.pointList.size(), 4u);
    EXPECT_EQ(trail.pointList.front(), spline.GetPoint(0.25f / 60));
}

struct ShrinkCase {
    std::size_t Points;
    float Dt;
    float ShrinkTime;
    std::size_t Removed;
};

// The first shrinking frame removes dt × points ÷ shrinkTime + 1 points, an exact half rounded
// to the even neighbour.
TEST_F(TrailTest, TheFirstShrinkingFrameRemovesItsShareOfThePoints) {
    const std::vector<ShrinkCase> cases = {
        {100, Dt, 0.666f, 4},  // 3.5025
        {3, 0.5f, 1, 2},       // 2.5
        {5, 0.5f, 1, 4},       // 3.5
        {7, 0.5f, 1, 4},       // 4.5
        {4, 0.125f, 1, 2},     // 1.5
        {2, 0.5f, 1, 2},       // 2
    };
    trail.activeSize = Curve::Constant(0.2f);
    for (const ShrinkCase& c : cases) {
        trail.Reset();
        trail.shrinkTime = c.ShrinkTime;
        Complete(c.Points);
        engine.Step(c.Dt);
        EXPECT_EQ(trail.pointList.size(), c.Points - c.Removed) << c.Points << " points, dt " << c.Dt;
        EXPECT_EQ(line.PositionCount(), static_cast<int>(c.Points - c.Removed));
        EXPECT_EQ(line.WidthCurve, trail.activeSize);
    }
    trail.Reset();
    EXPECT_EQ(line.WidthCurve, Authored);
    Complete(100);
    engine.StepFrames(90, Dt);
    EXPECT_TRUE(trail.pointList.empty());
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST_F(TrailTest, ABouncingShrinkNarrowsAndFadesTheLine) {
    trail.bounceSizeOnComplete = true;
    trail.activeSize = Curve::Constant(1);
    Complete(100);
    engine.StepFrames(2, Dt);
    EXPECT_NEAR(line.WidthAt(0.5f), 0.95f * 0.95f, 1e-6f);
    EXPECT_NEAR(StartAlpha(), 1 - 2 * 0.5f * Dt, 1e-6f);
    EXPECT_EQ(line.EndColour(), line.StartColour());
}

TEST_F(TrailTest, AFadingTrailKeepsItsPointsAndLosesOneAlphaASecondDownToNothing) {
    trail.eraseMode = EraseMode::Fade;
    Complete(20);
    const std::vector<std::pair<int, float>> frames = {{1, 1 - Dt}, {30, 0.5f}, {45, 0.25f}};
    int played = 0;
    for (auto [frame, alpha] : frames) {
        engine.StepFrames(frame - played, Dt);
        played = frame;
        EXPECT_NEAR(StartAlpha(), alpha, 1e-4f) << "frame " << frame;
        EXPECT_EQ(line.EndColour(), line.StartColour());
        EXPECT_EQ(trail.pointList.size(), 20u);
    }
    engine.StepFrames(30, Dt);
    EXPECT_EQ(StartAlpha(), 0);  // not below
    EXPECT_EQ(engine.Routines().Count(), 0u);
    EXPECT_EQ(trail.pointList.size(), 20u);
}

TEST_F(TrailTest, AResetStartsOverButKeepsMaxPoints) {
    Complete(30);
    line.SetStartColour(Red);
    engine.StepFrames(3, Dt);
    ASSERT_NE(line.WidthCurve, Authored);
    trail.maxPoints = 77;
    trail.Reset();
    EXPECT_EQ(trail.progress, 0);
    EXPECT_TRUE(trail.pointList.empty());
    EXPECT_EQ(trail.timeSinceStart, 0);
    EXPECT_EQ(line.PositionCount(), 0);
    EXPECT_EQ(line.WidthCurve, Authored);
    EXPECT_EQ(line.StartColour(), Colour(1));
    EXPECT_EQ(line.EndColour(), Colour(1));
    EXPECT_EQ(trail.maxPoints, 77);
    // Without resetColor the colours stay.
    trail.resetColor = false;
    line.SetStartColour(Red);
    trail.Reset();
    EXPECT_EQ(line.StartColour(), Red);
}

// Disabling resets the trail; whatever was erasing the old one must not eat the next.
TEST_F(TrailTest, ATrailDrawnAnewAfterDisablingIsNotErasedByTheOldOne) {
    for (EraseMode mode : {EraseMode::ShrinkOnFinish, EraseMode::FixedTime, EraseMode::Fade}) {
        trail.eraseMode = mode;
        trail.duration = 0.25f;
        trail.lifeTime = 0.3f;
        trail.shrinkTime = 5;
        trail.Reset();
        engine.StepFrames(30, Dt);  // drawn in 15 frames, erasing since
        ASSERT_EQ(trail.progress, BezierLineRenderer::Erasing) << EnumName(mode);
        trail.SetEnabled(false);
        trail.SetEnabled(true);
        engine.StepFrames(3, Dt);
        EXPECT_EQ(trail.pointList.size(), 13u) << EnumName(mode);
        EXPECT_EQ(StartAlpha(), 1) << EnumName(mode);
    }
}

// After lifeTime the trail is eaten from its oldest end down to iterations + 2 points, by one
// routine, over about lifeTime seconds.
TEST_F(TrailTest, AFixedLifeTrailIsEatenByOneRoutineOverItsLifetime) {
    trail.eraseMode = EraseMode::FixedTime;
    trail.duration = 0.25f;
    trail.lifeTime = 0.5f;
    DrawWhole();
    const std::size_t drawn = trail.pointList.size();
    while (trail.pointList.size() == drawn) engine.Step(Dt);
    int frames = 1;
    while (trail.pointList.size() > 6 && frames < 1000) {
        EXPECT_EQ(engine.Routines().Count(), 1u);
        engine.Step(Dt);
        ++frames;
    }
    // One point per lifeTime ÷ points drawn.
    EXPECT_NEAR(frames * Dt, trail.lifeTime * static_cast<float>(drawn - 6) / static_cast<float>(drawn),
                2 * Dt);
    EXPECT_NEAR(trail.pointList.back().x, 7, 1e-4f);  // the newest points stay
    engine.StepFrames(10, Dt);
    EXPECT_EQ(trail.pointList.size(), 6u);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

// The pace counts the samples of this trail, so a reused trail is eaten as fast as its first.
TEST_F(TrailTest, AReusedFixedLifeTrailIsEatenAtTheSamePace) {
    trail.eraseMode = EraseMode::FixedTime;
    trail.duration = 0.25f;
    trail.lifeTime = 0.5f;
    std::vector<int> frames;
    for (int round = 0; round < 3; ++round) {
        trail.Reset();
        int played = 0;
        while ((trail.progress < 1 || trail.pointList.size() > 6) && played < 1000) engine.Step(Dt), ++played;
        frames.push_back(played);
    }
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    EXPECT_GT(trail.maxPoints, 3 * 60);
}

// Eating that starts before anything is drawn paces itself from one point, not from none.
TEST_F(TrailTest, EatingThatStartsOnAnEmptyLineStillEatsTheTrail) {
    spline.Points.front() = glm::vec3(0);
    trail.eraseMode = EraseMode::FixedTime;
    trail.duration = 0.5f;
    trail.lifeTime = 0.001f;
    engine.StepFrames(40, Dt);
    EXPECT_EQ(trail.progress, BezierLineRenderer::Erasing);
    EXPECT_EQ(trail.pointList.size(), 6u);
}

struct BadSetting {
    float Duration;
    int Iterations;
    std::size_t Points;  // after the first frame, which completes the trail
};

// A duration that is not positive or fewer than one sample a frame cannot draw over time: the
// trail completes in its first frame, with one warning.
TEST_F(TrailTest, SettingsThatCannotDrawOverTimeCompleteAtOnce) {
    const std::vector<BadSetting> cases = {{0, 4, 5}, {-1, 4, 5}, {1, 0, 1}, {1, -3, 1}, {0, 0, 1}};
    for (const BadSetting& c : cases) {
        trail.duration = c.Duration;
        trail.iterations = c.Iterations;
        trail.eraseMode = EraseMode::Fade;
        const int maxPoints = trail.maxPoints;
        LogCapture log;
        for (int round = 0; round < 2; ++round) {
            trail.Reset();
            engine.Step(Dt);
            const std::string what =
                "duration " + std::to_string(c.Duration) + ", iterations " + std::to_string(c.Iterations);
            EXPECT_EQ(trail.progress, 1) << what;
            ASSERT_EQ(trail.pointList.size(), c.Points) << what;
            EXPECT_NEAR(trail.pointList.back().x, c.Points == 1 ? 1 : 7, 1e-5f) << what;
            engine.Step(Dt);
            EXPECT_EQ(trail.progress, BezierLineRenderer::Erasing) << what;
        }
        EXPECT_EQ(log.Count("cannot draw a trail over time"), 1);
        EXPECT_EQ(trail.maxPoints, maxPoints + 2 * std::max(c.Iterations, 0));
        trail.duration = 1, trail.iterations = 4;
        trail.Reset();
        engine.Step(Dt);  // good settings re-arm the warning
    }
}

TEST_F(TrailTest, AShrinkTimeThatIsNotPositiveErasesAtOnce) {
    for (float shrinkTime : {0.0f, -2.0f}) {
        LogCapture log;
        for (int round = 0; round < 2; ++round) {
            trail.Reset();
            trail.shrinkTime = shrinkTime;
            Complete(50);
            engine.Step(Dt);
            EXPECT_TRUE(trail.pointList.empty()) << shrinkTime;
            EXPECT_EQ(line.PositionCount(), 0);
        }
        EXPECT_EQ(log.Count("cannot pace the shrinking"), 1) << shrinkTime;
        trail.Reset();
        trail.shrinkTime = 1;
        Complete(50);
        engine.Step(Dt);  // a good shrink time re-arms the warning
    }
}

TEST_F(TrailTest, ThinningReplacesTheTrailByTheLinesRemainingPoints) {
    trail.simplifyInProgress = true;
    trail.duration = 2;
    engine.StepFrames(30, Dt);
    EXPECT_EQ(trail.pointList.size(), 121u);
    engine.Step(Dt);  // the 31st frame: a straight path keeps its two ends
    EXPECT_EQ(trail.pointList.size(), 2u);
    EXPECT_EQ(line.Positions(), trail.pointList);
    EXPECT_EQ(trail.simplifyCount, 0);
}

TEST_F(TrailTest, OpacityFollowsTheCurveOverProgress) {
    trail.changeOpacityOverDuration = true;
    trail.opacityCurve = Curve::Linear(0, 0, 1, 1);
    engine.StepFrames(30, Dt);
    ASSERT_NEAR(trail.progress, 0.5f, 1e-4f);
    const auto& alphas = line.ColourGradient.AlphaKeys();
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_NEAR(alphas[0].Alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(alphas[1].Alpha, 0.25f, 1e-4f);
    EXPECT_EQ(alphas[1].Time, 1);
}

}  // namespace
}  // namespace boltsquad
