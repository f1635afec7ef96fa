/*
 * Checks the Bezier maths on three levels: the static functions over loose control points, a
 * spline that joins several cubic curves, and a single curve component on a scene object. Expected
 * values come from the closed forms or from hand-worked points, so the tests do not repeat the
 * code they check. The spline tests share a fixture that gives each test its own engine and puts
 * the spline on an object in it. Along the way they pin what happens for a parameter outside 0..1,
 * for one that is not a number, and for too few points.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "curves/bezier.h"
#include "curves/bezier_curve.h"
#include "curves/bezier_spline.h"
#include "curves_fixture.h"
#include "engine/core/engine.h"

namespace boltsquad {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Checks one axis at a time, so a failure shows which axis is off. t is used in the message alone;
// the tolerance is absolute, and a NaN in the actual vector fails.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what, float t, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " at t " << t;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " at t " << t;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " at t " << t;
}

TEST(BezierTest, TheParameterIsClampedAndNotANumberCountsAsZero) {
    // A plain clamp to 0..1 would send +Inf to 1. Here infinities count as not a number and give
    // 0, while a finite 2 goes to the nearest end, 1.
    const std::vector<std::pair<float, float>> cases = {{-1, 0}, {0, 0},   {0.3f, 0.3f}, {1, 1},
                                                        {2, 1},  {NaN, 0}, {Inf, 0},     {-Inf, 0}};
    for (auto [t, clamped] : cases) EXPECT_EQ(Bezier::ClampParameter(t), clamped) << "t " << t;
}

TEST(BezierTest, CubicAndQuadraticFormsMeetTheirControlPoints) {
    const glm::vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 2};
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 0), p0, "cubic", 0);
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 1), p3, "cubic", 1);
    // At t = 0.5 the cubic weights are 1, 3, 3 and 1 eighths, which gives (2, 1.5, 0.625) for
    // these points.
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f, "cubic",
               0.5f);
    // At the ends the slope depends on the two nearest points alone: 3 * (p1 - p0) = (3, 6, 0)
    // here, and (3, -6, 3) at the far end.
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0), 3.0f * (p1 - p0), "cubic slope", 0);
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 1), 3.0f * (p3 - p2), "cubic slope", 1);
    // Three points select the quadratic overload. Its weights at 0.5 are 1/4, 1/2 and 1/4, giving
    // (1.25, 1.5, 0.25).
    ExpectNear(Bezier::GetPoint(p0, p1, p2, 0.5f), 0.25f * p0 + 0.5f * p1 + 0.25f * p2, "quadratic", 0.5f);
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, 0), 2.0f * (p1 - p0), "quadratic slope", 0);
    // Outside 0..1 and not a number: the nearest end, and the start.
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 7), p3, "cubic", 7);
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, NaN), p0, "cubic", NaN);
}

using SplineTest = testing::CurvesTest;
using testing::TwoCurves;

TEST_F(SplineTest, EachCurveTakesAnEqualShareOfTheParameter) {
    const BezierSpline& spline = MakeSpline(TwoCurves);
    EXPECT_EQ(spline.CurveCount(), 2);
    // Seven points make two curves that share (3, 0, 0). The parameter is scaled by the curve
    // count: 0.75 * 2 = 1.5 is the second curve at 0.5, whose x is (3 + 3 * 4 + 3 * 5 + 6) / 8 =
    // 4.5.
    const std::vector<std::pair<float, glm::vec3>> cases = {
        {0, {0, 0, 0}},
        {0.25f, {1.5f, 1.5f, 0}},  // the first curve at 0.5
        {0.5f, {3, 0, 0}},         // the second curve at 0
        {0.75f, {4.5f, -1.5f, 0}},
        {1, {6, 0, 0}},
        {1.5f, {6, 0, 0}},
        {-0.5f, {0, 0, 0}},
        {NaN, {0, 0, 0}},  // not a number, infinities included, is the start
        {Inf, {0, 0, 0}},
        {-Inf, {0, 0, 0}},
    };
    for (auto [t, point] : cases) ExpectNear(spline.GetPoint(t), point, "point", t);
    EXPECT_EQ(spline.GetFirstPointPosition(), glm::vec3(0));
}

TEST_F(SplineTest, FewerThanFourPointsEvaluateToTheZeroVector) {
    for (std::size_t count = 0; count < 4; ++count) {
        // Copying starts at the second point, (1, 2, 0), because the first one is the zero vector:
        // a spline that wrongly answered its first point would otherwise pass.
        const BezierSpline& spline =
            MakeSpline(std::vector<glm::vec3>(TwoCurves.begin() + 1, TwoCurves.begin() + 1 + count));
        EXPECT_EQ(spline.CurveCount(), 0);
        for (float t : {0.0f, 0.5f, 1.0f, 2.0f}) {
            EXPECT_EQ(spline.GetPoint(t), glm::vec3(0)) << count << " points, t " << t;
            EXPECT_EQ(spline.GetDirection(t), glm::vec3(0)) << count << " points, t " << t;
        }
    }
}

// Points past the last whole curve belong to no curve, so the end at t = 1 is where t just
// below 1 arrives, not a stray point.
TEST_F(SplineTest, StrayPointsPastTheLastWholeCurveAreNotItsEnd) {
    // At most two strays: a third would make ten points, which is a whole third curve.
    for (std::size_t strays = 0; strays < 3; ++strays) {
        std::vector<glm::vec3> points = TwoCurves;
        for (std::size_t i = 0; i < strays; ++i) points.push_back({9, 9, 9});
        const BezierSpline& spline = MakeSpline(points);
        EXPECT_EQ(spline.CurveCount(), 2) << strays << " strays";
        ExpectNear(spline.GetPoint(1), {6, 0, 0}, "end", 1);
        // Just short of the end the point is really about 0.0001 away from it (slope (3, 6, 0)
        // times 0.00002), so this check needs the wider tolerance.
        ExpectNear(spline.GetPoint(0.99999f), {6, 0, 0}, "just before the end", 0.99999f, 1e-3f);
        ExpectNear(spline.GetDirection(1), glm::normalize(glm::vec3(1, 2, 0)), "direction at the end", 1);
    }
}

// The direction is the path's own tangent wherever the spline's object stands.
TEST_F(SplineTest, TheDirectionIsTheTangentWhereverTheSplineStands) {
    // Evenly spaced points give a constant velocity of (3, 0, 0), so the direction is +x at any t.
    // A direction that mixed in the object's position would differ between the three placements.
    const std::vector<glm::vec3> straight = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (glm::vec3 at : {glm::vec3(0), glm::vec3(10, 5, 0), glm::vec3(-3, 0, 40)}) {
        const BezierSpline& spline = MakeSpline(straight, at);
        for (float t : {0.0f, 0.5f, 1.0f}) ExpectNear(spline.GetDirection(t), {1, 0, 0}, "direction", t);
    }
    // 0.25 is the first curve at 0.5, where the upward and downward parts of the slope cancel and
    // leave (3, 0, 0) before normalizing.
    ExpectNear(MakeSpline(TwoCurves).GetDirection(0.25f), {1, 0, 0}, "top of the hump", 0.25f);
    // Control points on top of each other: no velocity, no direction.
    EXPECT_EQ(MakeSpline(std::vector<glm::vec3>(4, glm::vec3(2, 2, 2))).GetDirection(0.5f), glm::vec3(0));
}

TEST_F(SplineTest, ACurveIsEvaluatedInItsObjectsPlacement) {
    SceneObject& object = CreateObject(engine, "curve");
    object.SetPosition({1, 2, 3});
    object.SetLocalScale(glm::vec3(2));
    BezierCurve& curve = object.AddComponent<BezierCurve>();
    // The points are local to the object: the middle, (1.5, 0, 0), is doubled by the scale and
    // then moved by (1, 2, 3), which gives (4, 2, 3).
    curve.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ExpectNear(curve.GetPoint(0), {1, 2, 3}, "curve", 0);
    ExpectNear(curve.GetPoint(0.5f), {4, 2, 3}, "curve", 0.5f);
    ExpectNear(curve.GetPoint(1), {7, 2, 3}, "curve", 1);
    ExpectNear(curve.GetPoint(NaN), {1, 2, 3}, "curve", NaN);
    // Three points make no curve, wherever the object stands.
    curve.points.pop_back();
    // The answer is the plain zero vector, not the object's position (1, 2, 3). A curve that sits
    // on no object answers the same.
    EXPECT_EQ(curve.GetPoint(0.5f), glm::vec3(0));
    EXPECT_EQ(BezierCurve().GetPoint(0.5f), glm::vec3(0));
}

}  // namespace
}  // namespace boltsquad
