/*
 * Checks the evaluation of curves and colour gradients from tables of inputs with hand-computed
 * results. Both kinds of object sample between time-stamped keys and hold the outermost values
 * outside them. Curves are also edited and compared, and there the sorted order of the keys
 * matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/curve.h"
#include "engine/render/gradient.h"

namespace boltsquad {
namespace {

// As an out tangent this turns the segment into a step that holds its first value until the next
// key.
constexpr float Inf = std::numeric_limits<float>::infinity();

struct CurveCase {
    std::string What;
    Curve Shape;
    float T;
    float Expected;
};

// Keys are written as time, value, in tangent and out tangent. With flat tangents a segment from 0
// to 1 follows 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. An out tangent of 2 adds 2
// * (t³ - 2t² + t), which is 0.25 at the middle, and an in tangent of 2 adds 2 * (t³ - t²), which
// is -0.25.
TEST(CurveTest, EvaluatesByHermiteBetweenKeysAndHoldsOutside) {
    const Curve rise({{0, 0, 0, 0}, {1, 1, 0, 0}});
    const Curve hill({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    const std::vector<CurveCase> cases = {
        {"empty curve", Curve(), 0.5f, 0},
        {"constant before", Curve::Constant(3), -1, 3},
        {"constant after", Curve::Constant(3), 5, 3},
        {"linear middle", Curve::Linear(0, 0, 2, 4), 1, 2},
        {"linear quarter", Curve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"linear before first key", Curve::Linear(0, 0, 2, 4), -1, 0},
        {"linear after last key", Curve::Linear(0, 0, 2, 4), 3, 4},
        {"flat tangents ease in and out", rise, 0.25f, 0.15625f},
        {"flat tangents at the middle", rise, 0.5f, 0.5f},
        {"on a middle key", hill, 1, 1},
        {"second segment", hill, 1.5f, 0.5f},
        {"out tangent bends the segment", Curve({{0, 0, 0, 2}, {1, 0, 0, 0}}), 0.5f, 0.25f},
        {"in tangent bends the segment", Curve({{0, 0, 0, 0}, {1, 0, 2, 0}}), 0.5f, -0.25f},
        {"infinite tangent steps", Curve({{0, 1, 0, Inf}, {1, 5, 0, 0}}), 0.99f, 1},
        {"step reaches the next key", Curve({{0, 1, 0, Inf}, {1, 5, 0, 0}}), 1, 5},
        {"keys given out of order", Curve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.Shape.Evaluate(c.T), c.Expected, 1e-5f) << c.What;
}

TEST(CurveTest, AddedKeysStaySortedAndRemovalOutOfRangeIsHarmless) {
    Curve curve;
    curve.AddKey(2, 20);
    curve.AddKey(0, 0);
    // AddKey returns the index after sorting, here between the keys at 0 and 2.
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[2].Value, 20);
    {
        // The inner scope limits the capture to the one call expected to log.
        LogCapture log;
        curve.RemoveKey(7);
        EXPECT_EQ(log.Count("no key 7"), 1);
    }
    EXPECT_EQ(curve.KeyCount(), 3);
    curve.RemoveKey(1);
    EXPECT_NEAR(curve.Evaluate(1), 10, 1e-5f);  // smooth from 0 to 20 with flat tangents
}

// Curves are equal when their keys are, tangents included, whatever order they were given in.
TEST(CurveTest, CurvesCompareByTheirKeys) {
    EXPECT_EQ(Curve({{1, 5, 0, 0}, {0, 2, 0, 0}}), Curve({{0, 2, 0, 0}, {1, 5, 0, 0}}));
    // The keys differ in their out tangent alone.
    EXPECT_NE(Curve({{0, 2, 0, 0}}), Curve({{0, 2, 0, 1}}));
    EXPECT_NE(Curve::Constant(1), Curve());
}

struct GradientCase {
    std::string What;
    float T;
    glm::vec4 Expected;
};

// Colour keys and alpha keys are separate lists with their own times. At 0.25 the colour is a
// quarter of the way from red to blue, while alpha is halfway from 1 at time 0 to 0 at time 0.5.
TEST(GradientTest, ColourAndAlphaKeysInterpolateEachOnTheirOwn) {
    Gradient g({{{1, 0, 0}, 0}, {{0, 0, 1}, 1}}, {{1, 0}, {0, 0.5f}, {1, 1}});
    const std::vector<GradientCase> cases = {
        {"before the first keys", -1, {1, 0, 0, 1}},
        {"start", 0, {1, 0, 0, 1}},
        {"quarter", 0.25f, {0.75f, 0, 0.25f, 0.5f}},
        {"middle alpha key", 0.5f, {0.5f, 0, 0.5f, 0}},
        {"end", 1, {0, 0, 1, 1}},
        {"after the last keys", 2, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        glm::vec4 v = g.Evaluate(c.T);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.Expected[i], 1e-5f) << c.What << " component " << i;
    }
}

// Without keys the result is opaque white. In fixed mode nothing is blended: the colour comes from
// the first key at or after the given time, so 0.2 and 0.5 both give the green key at 0.5, and
// 0.51 already gives blue.
TEST(GradientTest, DefaultsFixedModeAndEmptyKeys) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1));
    EXPECT_EQ(Gradient({}, {}).Evaluate(0.3f), glm::vec4(1));

    Gradient fixed({{{1, 0, 0}, 0}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1}}, {{1, 0}});
    fixed.Mode = GradientMode::Fixed;
    EXPECT_EQ(fixed.Evaluate(0.2f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(fixed.Evaluate(0.5f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(fixed.Evaluate(0.51f), glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace boltsquad
