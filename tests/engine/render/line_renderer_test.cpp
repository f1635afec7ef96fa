/*
 * Checks how a polyline is thinned to the points that matter, and how a line component stores its
 * points, places them in the world and answers for colour and width. The free function returns
 * indices into its input, while the component's Simplify applies the same thinning to its stored
 * points. The component tests share a fixture with one engine, one object and one line, built
 * afresh for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"

namespace boltsquad {
namespace {

// Kept holds indices into Corner, not positions.
struct SimplifyCase {
    float Tolerance;
    std::vector<int> Kept;
};

// A nearly straight run, a corner, and a straight run with a point exactly on it.
const std::vector<glm::vec3> Corner = {{0, 0, 0}, {1, 0.01f, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}};

// At 0.1 the corner (2, 0, 0) lies about 1.41 from the chord between the ends and stays; point 1
// is 0.01 off the chord from 0 to 2 and goes. At 10 even the corner is within tolerance, leaving
// the two ends.
TEST(LineSimplifyTest, KeepsThePointsThatStrayBeyondTheTolerance) {
    const std::vector<SimplifyCase> cases = {
        {0, {0, 1, 2, 4}},  // a point exactly on its chord goes even at zero tolerance
        {0.005f, {0, 1, 2, 4}}, {0.1f, {0, 2, 4}},   // the 0.01 bump goes, the corner stays
        {10, {0, 4}},           {-1, {0, 1, 2, 4}},  // a negative tolerance counts as zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimplifyPolyline(Corner, c.Tolerance), c.Kept) << "tolerance " << c.Tolerance;
    EXPECT_EQ(SimplifyPolyline({}, 1), std::vector<int>{});
    // The ends are kept even when they coincide, so two equal points do not collapse into one.
    EXPECT_EQ(SimplifyPolyline({{1, 1, 1}, {1, 1, 1}}, 1), (std::vector<int>{0, 1}));
}

TEST(LineSimplifyTest, ALongStraightTrailBecomesItsEnds) {
    std::vector<glm::vec3> points;
    // With y and z exactly zero, rounding in x cannot push a point off the chord.
    for (int i = 0; i < 100000; ++i) points.emplace_back(static_cast<float>(i) * 0.01f, 0, 0);
    EXPECT_EQ(SimplifyPolyline(points, 0.001f), (std::vector<int>{0, 99999}));
}

// The member order matters: the object is created in the engine and the line on the object, and
// members are initialised in the order they are declared.
class LineRendererTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject& object = CreateObject(engine, "line");
    LineRenderer& line = object.AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, NumberedPointsGrowShrinkAndRefuseBadIndices) {
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 3});
    EXPECT_EQ(line.GetPosition(2), glm::vec3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(0), glm::vec3(0));
    LogCapture log;
    // Index 3 is one past the end of three points. This write and the read at -1 are logged once
    // each, which makes the count of 2.
    line.SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(-1), glm::vec3(0));
    EXPECT_EQ(log.Count("out of range"), 2);
    line.SetPositionCount(1);
    EXPECT_EQ(line.PositionCount(), 1);
    line.SetPositionCount(-4);
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST_F(LineRendererTest, SimplifyThinsThePoints) {
    line.SetPositions(Corner);
    line.Simplify(0.1f);
    EXPECT_EQ(line.Positions(), (std::vector<glm::vec3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
}

TEST_F(LineRendererTest, LocalPointsFollowTheObject) {
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    object.SetPosition({0, 5, 0});
    object.SetLocalScale(glm::vec3(2));
    // World-space points ignore the object. As local points they are scaled and then moved: (1, 0,
    // 0) times 2 plus (0, 5, 0) gives (2, 5, 0).
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(1, 0, 0));
    line.UseWorldSpace = false;
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(2, 5, 0));
}

TEST_F(LineRendererTest, StartAndEndColoursReplaceTheGradientEnds) {
    line.ColourGradient = Gradient({{{1, 0, 0}, 0}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1}}, {{1, 0}, {0.5f, 1}});
    line.SetStartColour({1, 1, 1, 0.25f});
    EXPECT_EQ(line.StartColour(), glm::vec4(1, 1, 1, 0.25f));
    // The alpha of 0.5 comes from the second list of keys, which the new start colour must leave
    // as it was at the end.
    EXPECT_EQ(line.EndColour(), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(line.ColourGradient.ColourKeys().size(), 3u);  // the middle key stays

    // One colour key away from both ends and no alpha keys: the start must read as that colour at
    // full alpha, also after the end is replaced.
    line.ColourGradient = Gradient({{{1, 0, 0}, 0.3f}}, {});
    line.SetEndColour({0, 0, 0, 0});
    EXPECT_EQ(line.StartColour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(line.EndColour(), glm::vec4(0, 0, 0, 0));
}

TEST_F(LineRendererTest, WidthFollowsTheCurveTimesTheMultiplier) {
    line.SetWidth(1, 0);
    line.WidthMultiplier = 0.5f;
    EXPECT_FLOAT_EQ(line.WidthAt(0), 0.5f);
    // Halfway from 1 to 0 the curve gives 0.5, and the multiplier of 0.5 makes it 0.25.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(line.WidthAt(1), 0);
}

}  // namespace
}  // namespace boltsquad
