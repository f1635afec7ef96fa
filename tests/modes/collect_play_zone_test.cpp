/*
 * Checks the bounds test of a play zone, whose rectangle follows from a centre and a size, and the
 * rule that one Complex at a time stays in a scene.
 */
#include <gtest/gtest.h>

#include "collect_fixture.h"
#include "modes/collect_play_zone.h"

namespace boltsquad {
namespace {

// A zone of size (4, 2, 9) about the origin: half open in x and y, z ignored.
TEST(PlayZone, APointIsInsideFromTheLowEdgesUpToTheHighOnes) {
    PlayZone zone;
    zone._playZone = {4, 2, 9};
    const std::pair<glm::vec3, bool> cases[] = {
        {{1.99f, 0.99f, 100}, true}, {{2, 0, 0}, false},      {{0, 1, 0}, false},    {{-2, -1, 0}, true},
        {{-2.01f, 0, 0}, false},     {{0, -1.01f, 0}, false}, {{0, 0, -1e6f}, true},
    };
    for (auto [point, inside] : cases)
        EXPECT_EQ(zone.IsInZone(point), inside) << point.x << ", " << point.y << ", " << point.z;
    // The low corner is the centre less half the size: 0 - 4/2 = -2 and 0 - 2/2 = -1.
    EXPECT_EQ(zone._rect.x, -2);
    EXPECT_EQ(zone._rect.y, -1);
    EXPECT_EQ(zone._rect.width, 4);
    EXPECT_EQ(zone._rect.height, 2);

    // The zone now spans x from 8 to 12 and y from 4 to 6, so a moved centre counts at the next
    // call.
    zone._playZonePosition = {10, 5, 0};
    EXPECT_TRUE(zone.IsInZone({8, 4, 0}));
    EXPECT_FALSE(zone.IsInZone({1, 0, 0}));
}

TEST_F(CollectTest, ASecondComplexDestroysItsOwnObject) {
    Complex& first = Make("First").AddComponent<Complex>();
    SceneObject& second = Make("Second");
    second.AddComponent<Complex>();
    EXPECT_EQ(Complex::Instance(engine), &first);
    // The second object is gone from the roots once this step has run.
    engine.Step(Dt);
    EXPECT_EQ(engine.Scene().Roots().size(), 1u);
    EXPECT_EQ(Complex::Instance(engine), &first);
}

}  // namespace
}  // namespace boltsquad
