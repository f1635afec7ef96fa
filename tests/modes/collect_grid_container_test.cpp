/*
 * Checks how a grid container lays out its points and how a single slot takes and gives up an
 * object. Each grid is configured through its fields and then stepped once, because the layout
 * happens in its first frame and is not repeated. That frame fills the point positions and the
 * slots, and makes a marker child per point if a marker was given. The slot tests then work on the
 * laid-out places directly and follow the outcome through positions, parents and log messages.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "collect_fixture.h"
#include "modes/collect_grid_container.h"

namespace boltsquad {
namespace {

class GridContainerTest : public CollectTest {
protected:
    void SetUp() override {
        marker = &Make("Marker");
        // The template is inactive, and the grid must still make its markers from it.
        marker->SetActive(false);
    }
    // Set the fields before the next step, which lays the grid out. The cell size keeps its
    // default, 1 along each axis, so a point's offset equals its indices.
    GridContainer& Grid(glm::ivec3 count, bool withMarker = true) {
        SceneObject& object = Make("Shelf");
        object.SetPosition(Origin);
        GridContainer& grid = object.AddComponent<GridContainer>();
        grid._pointsCount = count;
        if (withMarker) grid._pointMarker = marker;
        return grid;
    }

    // Away from zero on each axis, so a local position taken for a world one would not match.
    static constexpr glm::vec3 Origin{10, 1, -2};
    SceneObject* marker = nullptr;
};

// x outermost, z innermost: 5 × 5 × 3 markers, the last at the far corner.
TEST_F(GridContainerTest, ADefaultGridMakesSeventyFiveMarkers) {
    GridContainer& grid = Grid({5, 5, 3});
    engine.Step(Dt);
    ASSERT_EQ(grid.Object().ChildCount(), 75);
    // The index is x * 15 + y * 3 + z, so the far corner (4, 4, 2) gives 60 + 12 + 2 = 74.
    EXPECT_EQ(grid.Object().Child(74)->Position(), Origin + glm::vec3(4, 4, 2));
    EXPECT_EQ(grid.Object().Child(1)->Position(), Origin + glm::vec3(0, 0, 1)) << "z innermost";
    EXPECT_EQ(grid.Object().Child(3)->Position(), Origin + glm::vec3(0, 1, 0));
    EXPECT_EQ(grid._pointPositions[4][4][2], Origin + glm::vec3(4, 4, 2));
    ASSERT_EQ(grid.Places().size(), 75u);
    EXPECT_EQ(grid.Places()[74].XyzID(), 74);
    EXPECT_EQ(grid.Places()[74].Position(), Origin + glm::vec3(4, 4, 2));
    engine.Step(Dt);
    EXPECT_EQ(grid.Object().ChildCount(), 75) << "laid out once";
}

// Counts out of reason are brought into it with a warning; the grid never fails to lay out.
TEST_F(GridContainerTest, CountsOutOfReasonAreTakenWithinIt) {
    struct Case {
        glm::ivec3 Count;
        // The product of the counts after correction: {-3, 2, 2} gives 0 * 2 * 2 = 0, and {1, 1,
        // 100000} gives 1 * 1 * 16 = 16.
        int Points;
        // Null where the counts are taken as they are and nothing is logged; zero is an accepted
        // count.
        const char* Warning;
    };
    const Case cases[] = {
        {{-3, 2, 2}, 0, "-3 points along x taken as 0"},
        {{2, -1, 2}, 0, "-1 points along y taken as 0"},
        {{1, 1, 100000}, 16, "100000 points along z capped at 16"},
        {{2147483647, 1, 1}, 16, "2147483647 points along x capped at 16"},
        {{0, 0, 0}, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The log is shared by the cases, and the line count below must cover this grid alone.
        log.Clear();
        GridContainer& grid = Grid(c.Count);
        engine.Step(Dt);
        EXPECT_EQ(static_cast<int>(grid.Places().size()), c.Points) << glm::to_string(c.Count);
        EXPECT_EQ(grid.Object().ChildCount(), c.Points) << glm::to_string(c.Count);
        EXPECT_EQ(log.Lines().size(), c.Warning ? 1u : 0u) << glm::to_string(c.Count);
        if (c.Warning) {
            EXPECT_EQ(log.Count(c.Warning), 1) << glm::to_string(c.Count);
        }
    }
}

TEST_F(GridContainerTest, WithoutAMarkerThePointsAndSlotsAreLaidOutAllTheSame) {
    GridContainer& grid = Grid({2, 1, 2}, /*withMarker=*/false);
    engine.Step(Dt);
    EXPECT_EQ(log.Count("has no point marker"), 1);
    EXPECT_EQ(grid.Object().ChildCount(), 0);
    ASSERT_EQ(grid.Places().size(), 4u);
    SceneObject& box = Make("Box");
    // Slot 3 of a 2 by 1 by 2 grid is x = 1, z = 1, from 1 * 2 + 1. Without a marker to stand on,
    // the box still lands on that point.
    grid.Places()[3].SetObject(&box);
    EXPECT_EQ(box.Position(), Origin + glm::vec3(1, 0, 1));
}

// A slot holds one object: filling a full slot, emptying an empty one or filling it with
// nothing change nothing and say so; an object destroyed elsewhere leaves the slot empty.
TEST_F(GridContainerTest, ASlotHoldsOneObjectAtATime) {
    GridContainer& grid = Grid({1, 2, 1});
    engine.Step(Dt);
    // In a grid of 1 by 2 by 1, slot 1 is the upper one, at y = 1.
    PlaceInContainer& slot = grid.Places()[1];
    SceneObject& apple = Make("Apple");
    SceneObject& pear = Make("Pear");

    slot.SetObject(nullptr);
    EXPECT_EQ(log.Count("Place got no object"), 1);
    EXPECT_TRUE(slot.EmptyPlace());
    slot.SetObject(&apple);
    EXPECT_FALSE(slot.EmptyPlace());
    EXPECT_EQ(apple.Parent(), grid.Object().Child(1)) << "it stands on the slot's marker";
    EXPECT_EQ(apple.Position(), Origin + glm::vec3(0, 1, 0));
    slot.SetObject(&pear);
    EXPECT_EQ(log.Count("Place have object"), 1);
    EXPECT_EQ(slot.HeldObject(), &apple);
    // No step follows: the apple hangs below the container through its marker, so it moves at
    // once.
    grid.Object().SetPosition(Origin + glm::vec3(5, 0, 0));
    EXPECT_EQ(apple.Position(), Origin + glm::vec3(5, 1, 0)) << "it moves with the container";

    // GetObject takes the object out and frees the slot, whereas HeldObject just looks.
    EXPECT_EQ(slot.GetObject(), &apple);
    EXPECT_TRUE(slot.EmptyPlace());
    EXPECT_EQ(slot.GetObject(), nullptr);
    EXPECT_EQ(log.Count("Place have not object"), 1);

    slot.SetObject(&pear);
    Destroy(pear);
    // The slot has to notice a pending destruction itself, since the object goes away only with
    // the next frame.
    EXPECT_TRUE(slot.EmptyPlace()) << "destroyed, though not yet gone";
    engine.Step(Dt);
    EXPECT_TRUE(slot.EmptyPlace());
    EXPECT_EQ(slot.GetObject(), nullptr);
    // The apple was taken out earlier, so it is free to be placed again.
    slot.SetObject(&apple);
    EXPECT_EQ(slot.HeldObject(), &apple) << "the slot takes the next object";
}

}  // namespace
}  // namespace boltsquad
