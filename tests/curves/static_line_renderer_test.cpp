/*
 * Checks the component that samples a spline into a line renderer, either when Draw is called or
 * on every frame while IsUpdating is set. The fixture builds one spline and one object carrying
 * both the line and its drawer. The tests then compare the line's stored positions with points of
 * the spline, cover point counts too small to draw, and show when a changed spline reaches the
 * line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "curves/static_line_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

class StaticLineTest : public ::testing::Test {
protected:
    // The first control point is (1, 0, 0) rather than the origin, so a line that starts at a
    // default zero point is noticed.
    StaticLineTest() {
        spline.Points = {{1, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};
        drawer.Spline = &spline;
    }
    // Members are initialized in this order, and it matters: the engine must exist before its
    // objects, and the line is already on the object when the drawer is added beside it.
    Engine engine;
    BezierSpline& spline = CreateObject(engine, "spline").AddComponent<BezierSpline>();
    SceneObject& object = CreateObject(engine, "line");
    LineRenderer& line = object.AddComponent<LineRenderer>();
    StaticLineRenderer& drawer = object.AddComponent<StaticLineRenderer>();
};

TEST_F(StaticLineTest, ThePolylineRunsFromTheFirstControlPointToTheEnd) {
    EXPECT_EQ(drawer.Line.Get(), &line);  // found on its own object
    struct Case {
        int PointNumber;
        std::vector<glm::vec3> Positions;
    };
    // With n points, point i lies at t = i / (n - 1): three points sit at 0, 0.5 and 1. A single
    // point would divide by zero, so it has a rule of its own.
    const std::vector<Case> cases = {
        {2, {{1, 0, 0}, {6, 0, 0}}},
        {3, {{1, 0, 0}, {3, 0, 0}, {6, 0, 0}}},
        {1, {{6, 0, 0}}},  // a single point is the end
    };
    for (const Case& c : cases) {
        drawer.PointNumber = c.PointNumber;
        drawer.Draw();
        EXPECT_EQ(line.Positions(), c.Positions) << c.PointNumber << " points";
        EXPECT_EQ(drawer.Points(), c.Positions) << c.PointNumber << " points";
    }
    drawer.PointNumber = 64;
    drawer.Draw();
    ASSERT_EQ(line.PositionCount(), 64);
    // 64 points leave 63 gaps, hence the division by 63. The comparison is exact, so the drawer
    // must compute t in the same way.
    for (int i = 0; i < 63; ++i) EXPECT_EQ(line.GetPosition(i), spline.GetPoint(static_cast<float>(i) / 63));
}

// A count below one has no points to hold: the drawing is refused, once, and the line kept.
TEST_F(StaticLineTest, APointNumberBelowOneDrawsNothing) {
    drawer.PointNumber = 2;
    drawer.Draw();
    const std::vector<glm::vec3> drawn = line.Positions();
    for (int number : {0, -5}) {
        drawer.PointNumber = number;
        // Updating adds five more refused attempts from the frames to the direct call, yet one
        // warning is expected for all six.
        drawer.IsUpdating = true;
        LogCapture log;
        drawer.Draw();
        engine.StepFrames(5);
        EXPECT_EQ(log.Count("cannot draw"), 1) << number;
        EXPECT_EQ(line.Positions(), drawn) << number;
        drawer.PointNumber = 2;
        drawer.Draw();  // a good count again re-arms the warning
    }
}

TEST_F(StaticLineTest, OnlyAnUpdatingLineFollowsItsSplineEveryFrame) {
    drawer.PointNumber = 2;
    drawer.Draw();
    // Moves the spline's end after the drawing. Two frames without IsUpdating leave the old end
    // (6, 0, 0) in the line; one frame with it picks up the new one.
    spline.Points.back() = {9, 9, 0};
    engine.StepFrames(2);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(6, 0, 0));
    drawer.IsUpdating = true;
    engine.Step(1.0f / 60);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(9, 9, 0));
}

}  // namespace
}  // namespace boltsquad
